// Select, erase, edit a text and undo in the drawing window.
#include "hostgui/drawing_edits.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include "hostgui/document_files.h"
#include "hostgui/drawing_view.h"
#include "hostgui/drawing_window.h"
#include "hostgui/properties_dock.h"
#include "hostgui_fixture.h"

namespace vever::hostgui {
namespace {

using testing::TwoLines;

// A drawing window on two level lines and a text. Line A runs from x 0 to 100 at y 0, line B does
// the same at y 50, and the text starts at (20, 20) with height 5. The positions in the tests are
// drawing units and depend on this layout.
class DrawingEditsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Ensure_Widget_Application();
    // The text goes in before the copy in original is made, so an undo that gets back to original
    // still has the text. It is the third entity, index 2.
    text = Doc().ModelSpace().AddText("ZK1", {20, 20}, 5).Handle();
    original = Doc().Data();
    window = std::make_unique<DrawingWindow>(lines.app);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  cadhost::Document& Doc() { return lines.app.ActiveDocument(); }
  DrawingView& View() { return window->View(); }
  DrawingEdits& Edits() { return window->Edits(); }
  // Mouse events need whole pixels, so the position is rounded and can be off by a fraction of a
  // pixel.
  QPoint Device(double x, double y) { return View().To_Device({x, y}).toPoint(); }
  // A set makes the comparison independent of the order in which things were selected.
  std::set<std::string> Selected() {
    return {Edits().Selected().Handles().begin(), Edits().Selected().Handles().end()};
  }
  QAction* Action(const char* name) { return window->findChild<QAction*>(name); }
  // The name must exist: the label is used without a check for null.
  QString Shown(const char* name) { return window->findChild<QLabel*>(name)->text(); }
  // Drags in two moves, through the middle, so the view sees movement with the button down before
  // the release. The modifier keys go with the press and the release only.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
    QTest::mousePress(&View(), Qt::LeftButton, keys, from);
    QTest::mouseMove(&View(), (from + to) / 2);
    QTest::mouseMove(&View(), to);
    QTest::mouseRelease(&View(), Qt::LeftButton, keys, to);
  }

  // Members are destroyed in reverse order, so the window goes before the application it was built
  // on. Keep lines above window.
  TwoLines lines;
  std::string text;
  cadhost::Drawing original;
  std::unique_ptr<DrawingWindow> window;
};

TEST_F(DrawingEditsTest, AClickSelectsTheEntityUnderItShiftAddsEscClears) {
  QTest::mouseClick(&View(), Qt::LeftButton, {}, Device(60, 0));
  EXPECT_EQ(Selected(), std::set<std::string>{lines.line_a});
  QTest::mouseClick(&View(), Qt::LeftButton, {}, Device(21, 22));  // inside the text's box
  EXPECT_EQ(Selected(), std::set<std::string>{text});
  QTest::mouseClick(&View(), Qt::LeftButton, Qt::ShiftModifier, Device(60, 50));
  EXPECT_EQ(Selected(), (std::set<std::string>{text, lines.line_b}));
  QTest::keyClick(&View(), Qt::Key_Escape);
  EXPECT_TRUE(Selected().empty());
  QTest::mouseClick(&View(), Qt::LeftButton, {}, Device(60, 0));
  // 15 units below line B and well to the right of the text.
  QTest::mouseClick(&View(), Qt::LeftButton, {}, Device(80, 35));  // nothing there
  EXPECT_TRUE(Selected().empty());
}

TEST_F(DrawingEditsTest, AClickDuringAPickGoesToThePick) {
  // Pick_Entity waits for the user, so the click is queued beforehand and runs inside that wait.
  QTimer::singleShot(0, window.get(),
                     [&] { QTest::mouseClick(&View(), Qt::LeftButton, {}, Device(60, 50)); });
  const auto picked = window->Pick_Entity("选择对象：", Doc().Data());
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->handle, lines.line_b);
  // The pick uses up the click, and the selection stays as it was.
  EXPECT_TRUE(Selected().empty());
}

TEST_F(DrawingEditsTest, AWindowSelectsWhatIsInsideACrossingWindowWhatItTouches) {
  Drag(Device(-5, -5), Device(105, 30));  // line A and the text, line B is above
  EXPECT_EQ(Selected(), (std::set<std::string>{lines.line_a, text}));
  // Line B reaches to x 100 but the box ends at 50. A drag without Shift replaces the selection,
  // so finding nothing also drops line A and the text.
  Drag(Device(-5, 40), Device(50, 60));  // half of line B: not inside
  EXPECT_TRUE(Selected().empty());
  Drag(Device(50, 60), Device(-5, 40));  // the same box from right to left touches B
  EXPECT_EQ(Selected(), std::set<std::string>{lines.line_b});
  // The box ends at y 10, below the text, so Shift adds only line A to the line B already
  // selected.
  Drag(Device(-5, -5), Device(105, 10), Qt::ShiftModifier);
  EXPECT_EQ(Selected(), (std::set<std::string>{lines.line_a, lines.line_b}));
}

TEST_F(DrawingEditsTest, DeleteErasesTheSelectionAsOneStepThatUndoRestores) {
  Drag(Device(-5, -5), Device(105, 30));
  QTest::keyClick(window.get(), Qt::Key_Delete);
  ASSERT_EQ(Doc().Data().model_space.size(), 1u);
  EXPECT_EQ(cadhost::Handle_Of(Doc().Data().model_space[0]), lines.line_b);
  EXPECT_TRUE(Selected().empty());
  // Both entities go in one step, and the step's name carries their number.
  EXPECT_EQ(Action("Undo")->text(), QString::fromUtf8("撤销 删除 2 个对象"));
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  // Compares the whole drawing, so the erased entities must be back with their old handles and in
  // their old places.
  EXPECT_EQ(Doc().Data(), original);
  EXPECT_EQ(Action("Redo")->text(), QString::fromUtf8("重做 删除 2 个对象"));
  QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Doc().Data().model_space.size(), 1u);
}

TEST_F(DrawingEditsTest, ThePropertiesShowTheSelectionAndATextEditIsAStep) {
  QTest::mouseClick(&View(), Qt::LeftButton, {}, Device(21, 22));
  EXPECT_EQ(Shown("PropertyType"), "AcDbText");
  EXPECT_EQ(Shown("PropertyLayer"), "0");
  EXPECT_EQ(Shown("PropertyColor"), "ByLayer");
  auto* edit = window->findChild<QLineEdit*>("PropertyText");
  EXPECT_EQ(edit->text(), "ZK1");
  edit->setText("ZK2");
  // setText does not emit editingFinished, which is the signal that a user's edit is complete, so
  // it is emitted by hand.
  emit edit->editingFinished();
  EXPECT_EQ(std::get<cadhost::Text>(Doc().Data().model_space[2]).text, "ZK2");
  EXPECT_EQ(Action("Undo")->text(), QString::fromUtf8("撤销 修改文字"));
  Action("Undo")->trigger();
  EXPECT_EQ(Doc().Data(), original);
  EXPECT_EQ(edit->text(), "ZK1") << "the dock follows the undo";

  // Takes in both lines and the text. Where the values differ the dock shows a marker, as for the
  // type; the layer is the same for all three and is shown as it is.
  Drag(Device(-5, -5), Device(105, 60));
  EXPECT_EQ(Shown("PropertyCount"), "3");
  EXPECT_EQ(Shown("PropertyType"), QString::fromUtf8("*多种*"));
  EXPECT_EQ(Shown("PropertyLayer"), "0");
}

TEST_F(DrawingEditsTest, TheStackShowsStepsRecordedByCommands) {
  // The copy has to be made before the entity is added, since the step is the difference between
  // the two drawings.
  cadhost::Drawing before = Doc().Data();
  Doc().ModelSpace().AddText("legend", {0, 80}, 5);
  Doc().History().Record(cadhost::DrawingStep::Between(std::move(before), Doc().Data(), "一次绘图"));
  // The step was recorded in the document, past the window, and reaches the undo stack with this
  // refresh.
  window->Refresh();
  EXPECT_EQ(Action("Undo")->text(), QString::fromUtf8("撤销 一次绘图"));
  EXPECT_EQ(Edits().Stack().count(), 1);
  Action("Undo")->trigger();
  EXPECT_EQ(Doc().Data(), original);
  EXPECT_FALSE(Action("Undo")->isEnabled());
}

// Pictures of the window on a drawing of the example (VEVER_SHOT_DXF): drawn, the area of
// VEVER_SHOT_WINDOW ("x0,y0,x1,y1") selected with a window, deleted, and the delete undone.
// Taken only when VEVER_SCREENSHOT_DIR names the folder for them.
TEST(DrawingEditsPictures, SelectDeleteUndo) {
  const QString folder = qEnvironmentVariable("VEVER_SCREENSHOT_DIR");
  const QStringList corners = qEnvironmentVariable("VEVER_SHOT_WINDOW").split(',');
  // Splitting an unset variable gives one empty piece, so the count of four also covers a missing
  // VEVER_SHOT_WINDOW.
  if (folder.isEmpty() || corners.size() != 4)
    GTEST_SKIP() << "VEVER_SCREENSHOT_DIR and VEVER_SHOT_WINDOW unset";
  testing::Ensure_Widget_Application();
  cadhost::Application app;
  ASSERT_TRUE(Open_Dxf_Document(app, qEnvironmentVariable("VEVER_SHOT_DXF").toStdString()));
  DrawingWindow window(app);
  window.resize(1400, 900);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto shot = [&](const char* name) {
    // The short wait lets pending paints finish before the picture is taken.
    QTest::qWait(50);
    EXPECT_TRUE(window.grab().save(folder + "/" + name));
  };
  shot("edit-1-drawn.png");
  DrawingView& view = window.View();
  // The order of the corners matters: x0 below x1 selects only what is inside, the reverse also
  // what the box touches.
  const QPoint from = view.To_Device({corners[0].toDouble(), corners[1].toDouble()}).toPoint();
  const QPoint to = view.To_Device({corners[2].toDouble(), corners[3].toDouble()}).toPoint();
  QTest::mousePress(&view, Qt::LeftButton, {}, from);
  QTest::mouseMove(&view, (from + to) / 2);
  QTest::mouseMove(&view, to);
  // Taken with the button still down, as the selection box is there only during the drag.
  shot("edit-2-dragging.png");
  QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
  shot("edit-3-selected.png");
  // Without a window manager the window is never active, so the keys' shortcuts do not fire.
  window.findChild<QAction*>("Erase")->trigger();
  shot("edit-4-deleted.png");
  window.findChild<QAction*>("Undo")->trigger();
  shot("edit-5-undone.png");
}

}  // namespace
}  // namespace vever::hostgui
