/*
 * Works the shown main window with mouse and key events and checks the widgets together with the
 * model behind them. A click runs a command, the command changes the model, and the widgets follow
 * when it ends; an edit in a widget goes the other way. Message and question boxes go to the
 * fixture's answerer, which records them in boxes and replies in the user's place. The marquee's
 * text functions are also tested on their own, without a window.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "cadhost/model/cad_error.h"
#include "cadhost/session.h"
#include "draw/profile_session.h"
#include "entry/control_binding.h"
#include "entry/qt_ui.h"
#include "entry/status_marquee.h"
#include "entry/write_dc_window.h"
#include "entry_fixture.h"
#include "hostgui/drawing_view.h"
#include "hostgui/drawing_window.h"

namespace vever::entry {
namespace {

using testing::EntryTest;
namespace fs = std::filesystem;

class WindowControlsTest : public EntryTest {
 protected:
  // The window is already open when a test body starts, so a test that needs values in the store
  // before start-up does not fit this fixture.
  void SetUp() override {
    Open();
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
  }
  void Click(const std::string& name) { QTest::mouseClick(Widget<QWidget>(name), Qt::LeftButton); }
  // Selecting everything first makes the keys replace the old text. An empty text sends no keys
  // and so leaves the box as it was, and no Enter follows the typing.
  void Type(const std::string& box, const QString& text) {
    auto* edit = Widget<QLineEdit>(box);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  bool Checked(const std::string& name) { return Widget<QCheckBox>(name)->isChecked(); }
};

TEST_F(WindowControlsTest, SelectAllBoxesSetAndClearTheirMembers) {
  Click("chk_zk(0)");
  // Boxes 5 and 9 are not checked here, and 15 must keep its tick.
  for (int i : {1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 13, 14})
    EXPECT_FALSE(Checked("chk_zk(" + std::to_string(i) + ")")) << i;
  EXPECT_TRUE(Checked("chk_zk(15)"));
  Click("chk_zk(0)");
  // Box 14 is off at start-up, so a tick here shows that the second click sets the members and
  // does not bring back their earlier state.
  EXPECT_TRUE(Checked("chk_zk(14)"));
  Click("chk_zk(8)");  // another member: nothing else moves
  EXPECT_FALSE(Checked("chk_zk(8)"));
  EXPECT_TRUE(Checked("chk_zk(0)"));

  // In this group box 3 is the one that switches the others, itself included.
  Click("Check2(3)");
  for (int i = 0; i <= 9; ++i) EXPECT_FALSE(Checked("Check2(" + std::to_string(i) + ")")) << i;
  EXPECT_FALSE(component->Ctx().controls.Checked("Check2(7)"));
}

TEST_F(WindowControlsTest, StepButtonsWriteTheirBoxesThroughTheRegisteredCommands) {
  struct Case {
    const char* box;
    const char* typed;
    const char* button;
    const char* expected;
  };
  // The lower limit looks at the value before the step: 25 goes down by 10 to 15, yet 20 stays 20.
  // Text that is no number counts as 0, so "x" goes up to 1. The decimals stay visible, as in
  // "0.0", and 420 grows by the paper step of 52 to 472.
  const Case cases[] = {
      {"Text2(1)", "25", "UpDown3.down", "15"},      {"Text2(1)", "20", "UpDown3.down", "20"},
      {"Text2(0)", "1", "UpDown2.down", "1"},        {"Text2(2)", "x", "UpDown4.up", "1"},
      {"Text10(1)", "0.10", "UpDown6.down", "0.05"}, {"Text10(0)", "0.1", "UpDown5.down", "0.0"},
      {"Text6", "420", "UpDown1.up", "472"}};
  for (const Case& c : cases) {
    Type(c.box, c.typed);
    QTest::mouseClick(Window().findChild<QToolButton*>(c.button), Qt::LeftButton);
    EXPECT_EQ(Text_Of(c.box), c.expected) << c.button << " on " << c.typed;
  }
}

TEST_F(WindowControlsTest, PaperSizeChoiceFillsTheSizeBoxes) {
  auto* paper = Widget<QComboBox>("Combox");
  paper->setCurrentIndex(1);
  // Setting the index from code does not emit activated, which Qt keeps for a choice by the user,
  // so the test emits it.
  emit paper->activated(1);
  EXPECT_EQ(Text_Of("Text5"), "841");
  EXPECT_EQ(Text_Of("Text6"), "1189");
  // The step is the whole part of an eighth of the width: 1189 / 8 = 148.6 gives 148, and 800 / 8
  // gives 100 further down.
  EXPECT_EQ(component->Ctx().controls.paper_step, 148);
  Type("Text6", "800");
  paper->setCurrentIndex(6);
  emit paper->activated(6);  // a heading keeps the boxes, the step follows the width box
  EXPECT_EQ(Text_Of("Text6"), "800");
  EXPECT_EQ(component->Ctx().controls.paper_step, 100);
}

TEST_F(WindowControlsTest, ButtonsWithoutACommandAndWhatCommandsWriteBack) {
  Click("Command12");  // "关  于": nothing happens
  EXPECT_TRUE(answerer.boxes.empty());
  // A command writes the model; the widgets show it when it ends.
  component->Ctx().controls.Set_Text("Text1", "图例\n第二行");
  Click("Command14");
  EXPECT_EQ(Widget<QPlainTextEdit>("Text1")->toPlainText(), QString::fromUtf8("图例\n第二行"));
  // The other direction needs no command: the edit is in the model at once.
  Widget<QPlainTextEdit>("Text1")->setPlainText("edited");
  EXPECT_EQ(component->Ctx().controls.Text("Text1"), "edited");
}

TEST_F(WindowControlsTest, CodeWriterButtonMinimisesTheWindowAndShowsTheWriter) {
  Click("Command11");
  EXPECT_TRUE(Window().isMinimized());
  WriteDcWindow* writer = Window().Write_Dc();
  ASSERT_NE(writer, nullptr);
  EXPECT_TRUE(writer->isVisible());
  EXPECT_EQ(writer->windowTitle(), QString::fromUtf8("书写地层代号"));
  auto* symbol = writer->findChild<QComboBox*>("WriteDc.Combo3");
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->currentText(), "Q");
}

TEST_F(WindowControlsTest, OnePassDrawingOfTheExampleInTheDrawingWindow) {
  const std::string examples = ::vever::testing::Copy_Examples(scratch);
  Type("txt_zppath", QString::fromStdString(examples + "/profile/ZB1-1.PM"));
  Type("txt_zkpath", QString::fromStdString(examples + "/boreholes"));
  Click("Command1");
  hostgui::WindowHost& host = component->Host();
  ASSERT_NE(host.Running(), nullptr);
  ASSERT_NE(host.Window(), nullptr);
  EXPECT_TRUE(host.Window()->isVisible());
  EXPECT_GT(host.Running()->ActiveDocument().Data().model_space.size(), 100u);
  // A message box would be answered without anyone seeing it, so each recorded one becomes a
  // failure that carries its text.
  for (const auto& box : answerer.boxes) ADD_FAILURE() << "message: " << box.text.toStdString();

  const std::string out = (root / "example.dxf").string();
  host.Window()->Save_As(QString::fromStdString(out));
  // file_size throws when the file is missing, so this also fails if nothing was saved.
  EXPECT_GT(fs::file_size(out), 10000u);
}

TEST_F(WindowControlsTest, ACommandsPointPickIsAnsweredInTheDrawingWindow) {
  context::Context& ctx = component->Ctx();
  draw::Open_Cad_Session(ctx.session, ctx.ui);
  ASSERT_NE(ctx.session.acad_doc, nullptr);
  hostgui::DrawingWindow* drawing = component->Host().Window();
  ASSERT_NE(drawing, nullptr);
  ctx.session.model_space.AddLightWeightPolyline({0, 0, 200, 100});
  // The refresh has to come before the position is worked out, because the new polyline can change
  // the scale of the view.
  component->Host().Refresh();
  const QPoint at = drawing->View().To_Device({150, 60}).toPoint();
  // GetPoint does not return until the pick ends, so the click is queued first and arrives while
  // it waits.
  QTimer::singleShot(0, drawing, [&] { QTest::mouseClick(&drawing->View(), Qt::LeftButton, {}, at); });
  const cadhost::Point picked = ctx.session.acad_util.GetPoint("请输入图例插入点：");
  // The click falls on a whole pixel, so the point can be slightly off the one asked for.
  EXPECT_NEAR(picked.x, 150, 1);
  EXPECT_NEAR(picked.y, 60, 1);
  // Escape ends the pick without a point, which the caller sees as a Cad_Error.
  QTimer::singleShot(0, drawing, [&] { QTest::keyClick(&drawing->View(), Qt::Key_Escape); });
  EXPECT_THROW(ctx.session.acad_util.GetPoint("again"), cadhost::Cad_Error);
}

TEST_F(WindowControlsTest, ProfilePathMessageCarriesIconAndTitle) {
  Type("txt_zppath", "/no/such/profile.PM");
  Click("Command2");
  ASSERT_EQ(answerer.boxes.size(), 1u);
  EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Information);
  EXPECT_EQ(answerer.boxes[0].title, QString::fromUtf8("提示"));
  // Any other text gets no icon and the default title.
  component->Ctx().ui.Show_Message("其它消息");
  ASSERT_EQ(answerer.boxes.size(), 2u);
  EXPECT_EQ(answerer.boxes[1].icon, QMessageBox::NoIcon);
  EXPECT_EQ(answerer.boxes[1].title, "Vever");
}

// Input and Yes/No boxes hand the answer back as the user gave it, and a closed box is a cancel or No.
TEST_F(WindowControlsTest, QuestionsTakeTheAnswerGiven) {
  base::Ui& ui = component->Ctx().ui;
  answerer.reply = [](QDialog& box) {
    // The "5" is added to what the box already holds, so the answer "25" also proves that the
    // default "2" was filled in.
    if (auto* input = qobject_cast<QInputDialog*>(&box)) input->setTextValue(input->textValue() + "5");
    return box.objectName() == "YesNoBox" ? static_cast<int>(QMessageBox::Yes)
                                          : static_cast<int>(QDialog::Accepted);
  };
  const base::InputAnswer typed = ui.Ask_Input("列数", "图例", "2");
  EXPECT_FALSE(typed.cancelled);
  EXPECT_EQ(typed.text, "25");
  EXPECT_TRUE(ui.Ask_Yes_No("覆盖?"));
  ASSERT_EQ(answerer.boxes.size(), 2u);
  EXPECT_EQ(answerer.boxes[0].title, QString::fromUtf8("图例"));
  EXPECT_EQ(answerer.boxes[0].text, QString::fromUtf8("列数"));
  EXPECT_EQ(answerer.boxes[1].icon, QMessageBox::Question);

  // Rejected is what a closed box returns; it is not the Yes button's value, so the question
  // counts as answered with No.
  answerer.reply = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
  EXPECT_TRUE(ui.Ask_Input("列数", "", "2").cancelled);
  EXPECT_FALSE(ui.Ask_Yes_No("覆盖?"));
}

TEST(MarqueeTest, EntersFromTheRightAndStartsOver) {
  QString text = "AB";
  QString store;
  Advance_Marquee(text, store, 3);
  EXPECT_EQ(store, "   AB");
  // The first call fills the store with three spaces plus the text and already drops one space, so
  // two are left. Each later call drops one more character, and once the text is empty the next
  // call starts again from the store with all three.
  const QStringList expected = {"  AB", " AB", "AB", "B", "", "   AB"};
  QStringList seen = {text};
  for (int i = 0; i < 5; ++i) {
    Advance_Marquee(text, store, 3);
    seen << text;
  }
  EXPECT_EQ(seen, expected);
  // The whole part counts: 105 / 4 = 26.25 gives 26. A space width of 0 must give 0 and not divide
  // by it.
  EXPECT_EQ(Marquee_Spaces(105, 4), 26);
  EXPECT_EQ(Marquee_Spaces(100, 0), 0);
  EXPECT_TRUE(Marquee_Message().contains("Vever"));
  EXPECT_TRUE(
      Marquee_Message().contains(QString(10, ' ') + QString::fromUtf8("在这里您可以得到最好的技术支持")));
}

TEST_F(WindowControlsTest, TimerScrollsTheMarqueeInPanelTwo) {
  QLabel& panel = Window().Marquee_Panel();
  Window().Tick();
  const QString first = panel.text();
  EXPECT_TRUE(first.startsWith(' '));
  EXPECT_TRUE(first.endsWith(QString::fromUtf8("最高的工作效率")));
  // No events are handled between the two ticks, so the window's own timer cannot add a step and
  // exactly one character is gone.
  Window().Tick();
  EXPECT_EQ(panel.text(), first.mid(1));
}

}  // namespace
}  // namespace vever::entry
