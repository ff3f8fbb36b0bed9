/*
 * Tests the drawing window on a drawing of two lines: picks, zoom and pan, saving, export, the
 * help boxes and measuring. Picks and message boxes do not return until the user acts, so a test
 * first queues the user's action on a zero timer and then makes the call that waits. Positions are
 * given in drawing units and turned into pixels through the view. Changes made directly to the
 * document or the application are followed by Refresh before the window is checked.
 */
#include "hostgui/drawing_window.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>
#include <functional>

#include "common/temp_folder.h"
#include "hostgui/drawing_view.h"
#include "hostgui/measure_tool.h"
#include "hostgui_fixture.h"
#include "vever_version.h"

namespace vever::hostgui {
namespace {

using testing::TwoLines;

// Line A lies at y 0 and line B at y 50, both from x 0 to 100. The window is declared after lines
// so that it is destroyed before the application it uses.
class DrawingWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Ensure_Widget_Application();
    window = std::make_unique<DrawingWindow>(lines.app);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  DrawingView& View() { return window->View(); }
  QPoint Device(double x, double y) { return View().To_Device({x, y}).toPoint(); }

  // What the user does once the pick is waiting.
  void While_Picking(std::function<void()> action) {
    // The timer fires only once events are handled, which is inside the pick that the test starts
    // next. The action is copied because this method has returned by then; what a test's lambda
    // captures by reference must live until the pick is over.
    QTimer::singleShot(0, window.get(), [this, action] {
      EXPECT_TRUE(window->Picking());
      action();
    });
  }

  TwoLines lines;
  std::unique_ptr<DrawingWindow> window;
};

TEST_F(DrawingWindowTest, PointPickTakesTheClickedPointAndShowsThePrompt) {
  const QPoint at = Device(25, 10);
  QString prompt;
  While_Picking([&] {
    prompt = window->Prompt();
    QTest::mouseClick(&View(), Qt::LeftButton, {}, at);
  });
  const auto picked = window->Pick_Point("请输入插入点：");
  ASSERT_TRUE(picked);
  const cadhost::Point expected = View().To_Drawing(at);
  // The clicked pixel turned back into drawing units must match almost exactly. The 25 that was
  // asked for is only met to within a pixel, which is 1 / Scale() drawing units.
  EXPECT_NEAR(picked->x, expected.x, 1e-9);
  EXPECT_NEAR(picked->y, expected.y, 1e-9);
  EXPECT_NEAR(picked->x, 25, 1.0 / View().View().Scale());
  EXPECT_EQ(prompt, QString::fromUtf8("请输入插入点："));
  EXPECT_FALSE(window->Picking());
  EXPECT_EQ(View().Pick_Mode(), PickMode::None);
}

TEST_F(DrawingWindowTest, EscapeRightClickAndClosingCancelAPick) {
  const std::function<void()> cancels[] = {
      [&] { QTest::keyClick(&View(), Qt::Key_Escape); },
      [&] { QTest::mouseClick(&View(), Qt::RightButton, {}, Device(50, 25)); },
      [&] { window->close(); },
  };
  for (const auto& cancel : cancels) {
    // Closing the window is one of the ways to cancel, so each round makes sure that it is visible
    // again.
    window->show();
    While_Picking(cancel);
    EXPECT_FALSE(window->Pick_Point("pick"));
  }
}

TEST_F(DrawingWindowTest, EntityPickHighlightsUnderTheCursorAndWaitsOnAMiss) {
  std::string highlighted;
  While_Picking([&] {
    // The cursor rests on line B but the last click is on line A. The result must come from where
    // the click lands and not from what was highlighted before.
    QTest::mouseMove(&View(), Device(50, 50));
    highlighted = View().Highlighted();
    // 25 units from either line. A miss must leave the pick waiting.
    QTest::mouseClick(&View(), Qt::LeftButton, {}, Device(50, 25));  // between the lines: nothing
    EXPECT_TRUE(window->Picking());
    QTest::mouseClick(&View(), Qt::LeftButton, {}, Device(60, 0));
  });
  const auto picked = window->Pick_Entity("选择对象：", lines.app.ActiveDocument().Data());
  ASSERT_TRUE(picked);
  EXPECT_EQ(highlighted, lines.line_b);
  EXPECT_EQ(picked->handle, lines.line_a);
  EXPECT_NEAR(picked->point.x, 60, 1);
  EXPECT_TRUE(View().Highlighted().empty());
}

TEST_F(DrawingWindowTest, APickAskedDuringAPickIsCancelled) {
  // Starts with a value, so that the empty result of the inner pick can be told from a pick that
  // was not made.
  std::optional<cadhost::Point> inner = cadhost::Point{1, 1};
  While_Picking([&] {
    // Returns at once without a point, while the first pick goes on waiting until Escape ends it.
    inner = window->Pick_Point("again");
    QTest::keyClick(&View(), Qt::Key_Escape);
  });
  EXPECT_FALSE(window->Pick_Point("first"));
  EXPECT_FALSE(inner);
}

TEST_F(DrawingWindowTest, WheelZoomsAboutTheCursorAndMiddleButtonPans) {
  const QPointF cursor = Device(80, 40);
  const cadhost::Point under = View().To_Drawing(cursor);
  const double scale = View().View().Scale();
  // 120 is one notch of a usual wheel, and one notch forward enlarges by 1.25.
  QWheelEvent wheel(cursor, View().mapToGlobal(cursor), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&View(), &wheel);
  EXPECT_NEAR(View().View().Scale(), scale * 1.25, 1e-9);
  // The drawing point under the cursor must stay there while the scale changes around it.
  EXPECT_NEAR(View().To_Drawing(cursor).x, under.x, 1e-9);
  EXPECT_NEAR(View().To_Drawing(cursor).y, under.y, 1e-9);

  const QPoint from = Device(50, 25);
  QTest::mousePress(&View(), Qt::MiddleButton, {}, from);
  QTest::mouseMove(&View(), from + QPoint(40, 10));
  QTest::mouseRelease(&View(), Qt::MiddleButton, {}, from + QPoint(40, 10));
  EXPECT_NEAR(View().To_Device({50, 25}).x(), from.x() + 40, 1.0);
  // Once the user has zoomed or panned, a resize or new entities keep the view where it is.
  window->resize(window->size() + QSize(100, 0));
  QApplication::processEvents();
  // This polyline reaches far beyond the lines, so a view that still fitted itself to the drawing
  // would change its scale.
  lines.app.ActiveDocument().ModelSpace().AddLightWeightPolyline({500, 500, 900, 900});
  window->Refresh();
  EXPECT_NEAR(View().View().Scale(), scale * 1.25, 1e-9);
  View().Zoom_To_Extents();
  // The extents are now 0 to 900 both ways, so their centre (450, 450) has to land in the middle
  // of the view.
  EXPECT_NEAR(View().To_Device({450, 450}).x(), View().width() / 2.0, 1.0);
}

// The view keeps text layouts and boxes between paints; a refresh shows entities changed in place.
TEST_F(DrawingWindowTest, RefreshShowsEntitiesChangedInPlace) {
  auto ink_in = [&](double min_x, double min_y, double max_x, double max_y) {
    const QImage image = View().grab().toImage();
    // Pixel rows count downwards and drawing y upwards, so the top edge comes from max_y.
    const QRect area = QRect(Device(min_x, max_y), Device(max_x, min_y)).normalized();
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      // The drawing is light on a dark ground, so bright pixels count as ink.
      for (int x = area.left(); x <= area.right(); ++x) ink += qGray(image.pixel(x, y)) > 128 ? 1 : 0;
    }
    return ink;
  };
  cadhost::Drawing& data = lines.app.ActiveDocument().Data();
  cadhost::Text text;
  text.text = "工";
  text.insertion = {10, 20};
  text.height = 8;
  data.model_space.push_back(text);
  window->Refresh();
  // One character of height 8 starting at x 10 ends well before x 40, where the area begins.
  EXPECT_EQ(ink_in(40, 20, 80, 28), 0);
  // Only the text changes; the entity and the number of entities stay the same. Seven characters
  // of about 8 units reach to around x 66 and so into the area, provided the refresh drops the
  // kept layout.
  std::get<cadhost::Text>(data.model_space.back()).text = "工程地质剖面图";
  window->Refresh();
  EXPECT_GT(ink_in(40, 20, 80, 28), 0);
}

TEST_F(DrawingWindowTest, SaveShowsTheEntitiesLeftOut) {
  const vever::testing::TempFolder scratch("vever-window-save");
  // An entity of a kind that the save cannot write. The file must still be made, and the prompt
  // must give the total and the count by kind.
  lines.app.ActiveDocument().Data().model_space.push_back(cadhost::UnknownEntity{{}, "SPLINE"});
  window->Save_As(QString::fromStdString(scratch.File("out.dxf")));
  EXPECT_TRUE(std::filesystem::exists(scratch.File("out.dxf")));
  EXPECT_TRUE(window->Prompt().contains("1 entity")) << window->Prompt().toStdString();
  EXPECT_TRUE(window->Prompt().contains("1 SPLINE")) << window->Prompt().toStdString();
}

TEST_F(DrawingWindowTest, CaptionIsTheApplicationsAndNewAddsADrawing) {
  EXPECT_EQ(window->windowTitle().toStdString(), lines.app.Caption());
  lines.app.Set_Caption("Vever CAD - test");
  // The window takes over the new caption when it is refreshed.
  window->Refresh();
  EXPECT_EQ(window->windowTitle(), "Vever CAD - test");
  window->New_Drawing();
  EXPECT_EQ(lines.app.Documents().Count(), 2);
  // The new drawing is also the active one; the two lines stay in the first.
  EXPECT_TRUE(lines.app.ActiveDocument().Data().model_space.empty());
}

TEST_F(DrawingWindowTest, HelpAboutShowsTheVersionAndCommit) {
  auto* about = window->findChild<QAction*>("About");
  ASSERT_NE(about, nullptr);
  QString shown;
  // The box holds up trigger() until it is closed, so reading and closing it are queued before the
  // action runs.
  QTimer::singleShot(0, window.get(), [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A failed ASSERT leaves only this lambda, not the test.
    ASSERT_NE(box, nullptr);
    shown = box->text();
    box->done(QMessageBox::Close);
  });
  about->trigger();
  EXPECT_EQ(shown, QString::fromUtf8(kVersionText));
  EXPECT_TRUE(shown.startsWith(QString("vever ") + kVersion + " (commit ")) << shown.toStdString();
}

TEST_F(DrawingWindowTest, ExportsInThePlotStyleChosenInTheFileMenu) {
  cadhost::PolylineObject band =
      lines.app.ActiveDocument().ModelSpace().AddLightWeightPolyline({10, 20, 90, 20});
  // A width of 10 around y 20 fills y 15 to 25, enough to hit its middle surely in the picture.
  band.SetWidth(0, 10, 10);
  band.color(2);
  QAction* monochrome = window->findChild<QAction*>("PlotStyleMonochrome");
  ASSERT_NE(monochrome, nullptr);
  EXPECT_TRUE(window->findChild<QAction*>("PlotStyleAsDrawn")->isChecked());
  monochrome->trigger();
  EXPECT_EQ(window->Export_Plot_Style(), PlotStyle::Monochrome);
  // The two plot styles exclude each other, so choosing one clears the other.
  EXPECT_FALSE(window->findChild<QAction*>("PlotStyleAsDrawn")->isChecked());
  QTemporaryDir dir;
  const QString path = dir.filePath("mono.png");
  window->Export(path, ExportFormat::Png);
  const QImage image(path);
  ASSERT_FALSE(image.isNull());
  // The page is the extents (0..100, 0..50) with a 5 mm margin; the band's middle is at (50, 20).
  EXPECT_EQ(image.pixel(image.width() * 55 / 110, image.height() * 35 / 60), render::kMonochromeFill)
      << "the yellow band";
}

TEST_F(DrawingWindowTest, HelpGuideOpensTheGuideOrSaysWhyNot) {
  auto* guide = window->findChild<QAction*>("Guide");
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->text(), QString::fromUtf8("用户指南"));
  QStringList opened;
  bool handler_takes_it = true;
  // Takes the place of the desktop's opener, so that no program starts and the test decides
  // whether opening succeeds.
  window->open_document = [&](const QString& path) {
    opened << path;
    return handler_takes_it;
  };
  // Use this only where a box must appear: it queues the closing of the box before it triggers the
  // action, and fails if there is none.
  auto Shown_Box = [&] {
    QString shown;
    QTimer::singleShot(0, window.get(), [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      shown = box->text();
      box->done(QMessageBox::Ok);
    });
    guide->trigger();
    return shown;
  };
  // Any file that exists will do, as only its path is compared.
  const std::string page = std::string(VEVER_SOURCE_DIR) + "/CMakeLists.txt";
  window->guide = page;
  guide->trigger();
  EXPECT_EQ(opened, QStringList{QString::fromStdString(page)});
  handler_takes_it = false;
  EXPECT_TRUE(Shown_Box().contains(QString::fromStdString(page)));
  window->guide = "/nowhere/docs/README.md";
  EXPECT_EQ(Shown_Box(), "The user's guide is not installed: /nowhere/docs/README.md");
  // The opened guide and the refused one. A missing file is reported before the opener is asked.
  EXPECT_EQ(opened.size(), 2);
}

}  // namespace
}  // namespace vever::hostgui

namespace vever::hostgui {
namespace {

TEST_F(DrawingWindowTest, MeasureTakesTwoPicksAndShowsTheDistanceInMetres) {
  // A profile at 1:1000 across and 1:200 up from (0, 0).
  window->profile_frame = [](const cadhost::Document&) {
    return std::optional<ProfileFrame>(ProfileFrame{0, 0, 1.0, 0.2, 100, 100, 50});
  };
  cadhost::Point first, second;
  QTimer::singleShot(0, window.get(), [&] {
    // The exact points are those of the rounded pixels. Keeping them lets the shown text be
    // compared word for word with the one worked out from the same points.
    first = View().To_Drawing(Device(10, 10));
    QTest::mouseClick(&View(), Qt::LeftButton, {}, Device(10, 10));
    // Queued after the first click, so that it runs when the second pick is waiting; the prompt
    // confirms this.
    QTimer::singleShot(0, window.get(), [&] {
      EXPECT_EQ(window->Prompt(), QString::fromUtf8("测量：第二点"));
      second = View().To_Drawing(Device(40, 50));
      QTest::mouseClick(&View(), Qt::LeftButton, {}, Device(40, 50));
    });
  });
  window->findChild<QAction*>("Measure")->trigger();
  const Measurement expected = Measure_Between(first, second, ProfileFrame{0, 0, 1.0, 0.2, 100, 100, 50});
  // From (10, 10) to (40, 50) is 30 across and 40 up, which makes a length of 50 in the drawing.
  // At 0.2 metres for each unit up, 40 units are 8 metres.
  EXPECT_NEAR(expected.length, 50, 2.0 / View().View().Scale());
  EXPECT_NEAR(*expected.metres_up, 8, 1.0 / View().View().Scale());
  EXPECT_EQ(window->Prompt(), QString::fromStdString(Describe(expected)));
  EXPECT_TRUE(window->Prompt().contains(QString::fromUtf8("垂直")));
}

TEST_F(DrawingWindowTest, TheStatusBarReadsTheProfileUnderTheCursor) {
  auto* readout = window->findChild<QLabel*>("CursorReadout");
  ASSERT_NE(readout, nullptr);
  QTest::mouseMove(&View(), Device(50, 25));
  EXPECT_FALSE(readout->text().contains(QString::fromUtf8("高程"))) << "no profile yet";
  window->profile_frame = [](const cadhost::Document&) {
    return std::optional<ProfileFrame>(ProfileFrame{0, 0, 1.0, 0.2, 100, 100, 50});
  };
  const QPoint at = Device(50, 25);
  // The mouse is already at this spot from the check before, so it goes one pixel aside first to
  // make the next move a real one.
  QTest::mouseMove(&View(), at + QPoint(1, 0));
  QTest::mouseMove(&View(), at);
  const cadhost::Point p = View().To_Drawing(at);
  EXPECT_EQ(readout->text().toStdString(),
            Cursor_Readout(p, Profile_Point_At(ProfileFrame{0, 0, 1.0, 0.2, 100, 100, 50}, p)));
  // 25 units up at 0.2 metres each are 5 metres above the frame's 100, so 105.
  EXPECT_NEAR(To_Profile(ProfileFrame{0, 0, 1.0, 0.2, 100, 100, 50}, p).elevation, 105, 0.2);
  // The last digit is left open because the rounded pixel can read slightly under or over 105.
  EXPECT_TRUE(readout->text().contains(QString::fromUtf8("  高程 10")));
}

}  // namespace
}  // namespace vever::hostgui
