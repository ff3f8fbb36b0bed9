// The drawing window on the example drawn by the main window: the status bar reads the profile as
// its rulers do, and the sheet of the automatic layout prints on A1.
#include <QFile>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>

#include "base/numbers.h"
#include "common/pdf_page.h"
#include "entry/control_binding.h"
#include "entry_fixture.h"
#include "hostgui/drawing_view.h"
#include "hostgui/drawing_window.h"
#include "hostgui/layers_dock.h"

namespace vever::entry {
namespace {

using testing::EntryTest;

// Draws a copy of the example through the main window's one-pass command and keeps a pointer to
// the drawing window that results. The component's host gives out that window, so the pointer is
// good only as long as the component lives.
class DrawingWindowOnTheExample : public EntryTest {
 protected:
  void SetUp() override {
    const std::string examples = ::vever::testing::Copy_Examples(scratch);
    ASSERT_TRUE(Store().Set_Value("pmpath", "pmpath1", examples + "/profile"));
    // Stored in lower case although the file is ZB1-1.PM; the lookup ignores case.
    ASSERT_TRUE(Store().Set_Value("pmpath", "pmname", "zb1-1.pm"));
    Open();
    auto* holes = Widget<QLineEdit>("txt_zkpath");
    // The box already holds a folder, so its text is selected for the typing to replace it.
    holes->selectAll();
    QTest::keyClicks(holes, QString::fromStdString(examples + "/boreholes"));
    Window().Binding().Run_Command("Command1");
    drawing = component->Host().Window();
    ASSERT_NE(drawing, nullptr);
  }

  // Emits the view's cursor signal in place of a mouse move, which allows exact drawing
  // coordinates where a mouse gives whole pixels, and returns what the status bar then shows.
  QString Readout_At(double x, double y) {
    emit drawing->View().Cursor_Moved(x, y);
    return drawing->findChild<QLabel*>("CursorReadout")->text();
  }

  // The elevation labels of the left ruler: text and height.
  std::vector<std::pair<std::string, double>> Left_Ruler_Labels() {
    const context::ProfileState& p = component->Ctx().profile;
    std::vector<std::pair<std::string, double>> labels;
    for (const cadhost::Entity& entity : component->Host().Running()->ActiveDocument().Data().model_space) {
      const auto* text = std::get_if<cadhost::Text>(&entity);
      if (!text || text->style != "FST") continue;
      // In DXF the insertion point places left-aligned text, and the alignment point places text
      // aligned otherwise. Taking the wrong one would shift the label out of the band tested
      // below.
      const cadhost::Point at =
          text->halign == cadhost::HAlign::Left ? text->insertion : text->alignment_point;
      const double rise = at.y - p.origin_y;
      // Keeps texts placed between 1 and 4 units left of the profile's origin, at heights that are
      // whole multiples of 50 above it: a rise of 100 is taken, 75 is not. The remainder is
      // compared exactly, so it relies on labels drawn at exact heights.
      if (at.x < p.origin_x - 1 && at.x > p.origin_x - 4 && rise >= 0 && std::fmod(rise, 50) == 0)
        labels.emplace_back(text->text, at.y);
    }
    return labels;
  }

  hostgui::DrawingWindow* drawing = nullptr;
};

TEST_F(DrawingWindowOnTheExample, TheStatusBarReadsTheElevationsOfTheRuler) {
  const context::ProfileState& p = component->Ctx().profile;
  ASSERT_TRUE(p.valid);
  const auto labels = Left_Ruler_Labels();
  // One label could agree by its offset alone; a second one at another height also tests the
  // scale.
  ASSERT_GE(labels.size(), 2U);
  for (const auto& [label, y] : labels) {
    const QString readout = Readout_At(p.origin_x, y);
    // The label is turned into a number and printed with two decimals, as the status bar does: a
    // label 140 is looked for as 140.00.
    const double elevation = base::Lenient_Number(label);
    EXPECT_TRUE(readout.contains(QString::fromUtf8("高程 %1 m").arg(elevation, 0, 'f', 2)))
        << label << " at " << y << ": " << readout.toStdString();
    EXPECT_TRUE(readout.contains(QString::fromUtf8("距离 0.00 m"))) << readout.toStdString();
  }
  // Halfway along the profile but 5 units below its origin, the readout must give no elevation at
  // all.
  EXPECT_FALSE(Readout_At(p.origin_x + p.plot_length / 2, p.origin_y - 5).contains(QString::fromUtf8("高程")))
      << "below the profile, in the explanation bar";
}

// Runs the layout command on the drawn profile, then follows the sheet from drawing units to
// paper. Its 841 by 594 units are the millimetres of a landscape A1 sheet.
TEST_F(DrawingWindowOnTheExample, TheLaidOutSheetPrintsOnA1) {
  Window().Binding().Run_Command("cmd_pb");
  const render::Extents sheet = drawing->Sheet();
  EXPECT_DOUBLE_EQ(sheet.max_x - sheet.min_x, 841);
  EXPECT_DOUBLE_EQ(sheet.max_y - sheet.min_y, 594);
  const QString path = QString::fromStdString((root / "sheet.pdf").string());
  drawing->Print_To_Pdf(path);
  const QSizeF page = vever::testing::Pdf_Media_Box(path);
  // PDF pages are measured in points, 72 to the inch of 25.4 mm: 841 mm gives about 2383.9 points
  // and 594 mm about 1683.8. One point of tolerance leaves room for rounding.
  EXPECT_NEAR(page.width(), 841 * 72 / 25.4, 1.0);
  EXPECT_NEAR(page.height(), 594 * 72 / 25.4, 1.0);
}

// Pictures of the window checking the example: the layer zk switched off, the cursor on the
// ruler, the print preview of the laid-out sheet. Set VEVER_SCREENSHOT_DIR (under xvfb-run).
TEST_F(DrawingWindowOnTheExample, Pictures) {
  const char* folder = std::getenv("VEVER_SCREENSHOT_DIR");
  if (!folder) GTEST_SKIP() << "VEVER_SCREENSHOT_DIR not set";
  Window().Binding().Run_Command("cmd_pb");
  drawing->resize(1400, 900);
  drawing->View().Zoom_To_Extents();
  // Lets the event loop run so that the resize and the zoom are painted before the picture is
  // taken.
  QTest::qWait(200);
  EXPECT_TRUE(drawing->View().grab().save(QString("%1/view-zk-on.png").arg(folder)));
  const auto found = drawing->Layers().List().findItems("zk", Qt::MatchExactly, 0);
  ASSERT_FALSE(found.isEmpty());
  // Unchecking the item in the layer list hides the layer as a user would, so the next pictures
  // show the window's own reaction.
  found.front()->setCheckState(0, Qt::Unchecked);
  QTest::qWait(200);
  const context::ProfileState& p = component->Ctx().profile;
  const auto labels = Left_Ruler_Labels();
  ASSERT_FALSE(labels.empty());
  const QPoint at = drawing->View().To_Device({p.origin_x, labels.back().second}).toPoint();
  QTest::mouseMove(&drawing->View(), at);
  // The mouse move above goes to a whole pixel. This signal then gives the readout the exact
  // corner of the ruler label, so the picture shows its round elevation.
  emit drawing->View().Cursor_Moved(p.origin_x, labels.back().second);
  QTest::qWait(100);
  EXPECT_TRUE(drawing->grab().save(QString("%1/window-zk-off.png").arg(folder)));
  EXPECT_TRUE(drawing->View().grab().save(QString("%1/view-zk-off.png").arg(folder)));
  drawing->Export(QString("%1/example-zk-off.png").arg(folder), hostgui::ExportFormat::Png);
  // The preview is modal and holds up this test until it closes, so its picture is arranged
  // beforehand. After 1.5 seconds the timer fires inside the dialog's own event loop, saves the
  // picture and rejects the dialog, which lets the call below return.
  QTimer::singleShot(1500, drawing, [folder] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    if (!preview) return;
    preview->grab().save(QString("%1/print-preview.png").arg(folder));
    preview->reject();
  });
  drawing->Print_Preview();
}

}  // namespace
}  // namespace vever::entry
