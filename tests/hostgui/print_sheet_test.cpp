/*
 * Checks how a drawing becomes a printed page. Sheet_Of picks a rectangle in drawing units,
 * Print_Sheet_To_Pdf writes it at one unit to the millimetre, and the window does the same with
 * the paper its callback returns. Page sizes are read back from the PDF's media box.
 */
#include "hostgui/print_sheet.h"

#include <QFile>
#include <QTemporaryDir>

#include "common/pdf_page.h"
#include "hostgui/drawing_view.h"
#include "hostgui/drawing_window.h"
#include "hostgui_fixture.h"

namespace vever::hostgui {
namespace {

// PDF pages are measured in points, 72 to an inch of 25.4 mm, so 420 mm is about 1190.55 points.
double Points(double mm) { return mm * 72 / 25.4; }

class PrintSheet : public ::testing::Test {
 protected:
  void SetUp() override { testing::Ensure_Widget_Application(); }
  testing::TwoLines lines;
  QTemporaryDir dir;
};

TEST_F(PrintSheet, TheSheetIsTheLimitsElseThePaperCentredOnTheDrawing) {
  cadhost::Drawing& drawing = lines.app.ActiveDocument().Data();
  render::Extents sheet = Sheet_Of(drawing, {420, 297});
  // The two lines span 100 by 50 around (50, 25); half the paper, 210 by 148.5, is laid off from
  // there.
  EXPECT_DOUBLE_EQ(sheet.min_x, 50 - 210);
  EXPECT_DOUBLE_EQ(sheet.max_y, 25 + 148.5);
  drawing.limits = cadhost::Limits{{-10, -20}, {831, 574}};
  sheet = Sheet_Of(drawing, {420, 297});
  EXPECT_DOUBLE_EQ(sheet.min_x, -10);
  EXPECT_DOUBLE_EQ(sheet.max_x, 831);
  drawing.limits = cadhost::Limits{{5, 5}, {5, 100}};  // no area: not a sheet
  EXPECT_DOUBLE_EQ(Sheet_Of(drawing, {420, 297}).max_x - Sheet_Of(drawing, {420, 297}).min_x, 420);
}

TEST_F(PrintSheet, APrintToPdfHasTheSheetsSizeAndTurnsWithIt) {
  // One landscape and one portrait sheet; the second starts at x = -100 and is still 297 wide.
  const struct { cadhost::Point min, max; } sheets[] = {{{0, 0}, {841, 594}}, {{-100, 0}, {197, 420}}};
  for (const auto& s : sheets) {
    const QString path = dir.filePath("sheet.pdf");
    const render::Extents sheet{s.min.x, s.min.y, s.max.x, s.max.y, true};
    ASSERT_TRUE(Print_Sheet_To_Pdf(lines.app.ActiveDocument().Data(), path.toStdString(), sheet,
                                   render::PlotStyle::AsDrawn));
    const QSizeF page = vever::testing::Pdf_Media_Box(path);
    EXPECT_NEAR(page.width(), Points(s.max.x - s.min.x), 1.0);
    EXPECT_NEAR(page.height(), Points(s.max.y - s.min.y), 1.0);
    // Neither a finished print nor a failed one may leave the ".part" file behind.
    EXPECT_FALSE(QFile::exists(path + ".part"));
  }
}

TEST_F(PrintSheet, AFolderThatCannotBeWrittenLeavesNoFile) {
  // The folder "missing" is never created, so the file cannot be written.
  const std::string path = dir.filePath("missing/sheet.pdf").toStdString();
  const base::Status printed = Print_Sheet_To_Pdf(lines.app.ActiveDocument().Data(), path,
                                                  {0, 0, 100, 100, true}, render::PlotStyle::AsDrawn);
  EXPECT_FALSE(printed);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".part")));
}

TEST_F(PrintSheet, TheWindowPrintsOnThePaperItIsHandedWithoutASheetFrame) {
  DrawingWindow window(lines.app);
  // This drawing has no limits set, so the page takes the size returned here.
  window.paper_size = [] { return PaperSize{420, 297}; };
  const QString path = dir.filePath("a3.pdf");
  window.Print_To_Pdf(path);
  const QSizeF page = vever::testing::Pdf_Media_Box(path);
  EXPECT_NEAR(page.width(), Points(420), 1.0);
  EXPECT_NEAR(page.height(), Points(297), 1.0);
}

}  // namespace
}  // namespace vever::hostgui
