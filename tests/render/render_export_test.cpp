// PNG, SVG and PDF files: true scale, valid output, failures reported.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <optional>

#include "common/child_process.h"
#include "render_fixture.h"

namespace vever::render {
namespace {

using namespace cadhost;

// A 100 x 40 drawing: a frame polyline and a text inside it.
Drawing Frame_Drawing() {
  Drawing d;
  d.model_space.push_back(testing::Polyline({{0, 0}, {100, 0}, {100, 40}, {0, 40}}));
  // The entity is a variant held in the drawing, so the flag is set on the stored copy. It adds
  // the left edge, which the four points alone leave open.
  std::get<LwPolyline>(d.model_space.back()).closed = true;
  Text t;
  t.text = "工程地质剖面图 1:500";
  t.insertion = {10, 15};
  t.height = 5;
  d.model_space.push_back(t);
  return d;
}

QByteArray Read_All(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as empty, so comparing with "old" also fails when the old
  // file has vanished.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ExportTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
};

TEST_F(ExportTest, PngAtTrueScaleWithWhitePage) {
  ExportOptions options;
  options.dpi = 254;  // 10 px per mm
  options.margin_mm = 5;
  ASSERT_TRUE(Export_Png(Frame_Drawing(), Path("a.png"), options).ok);
  QImage image(QString::fromStdString(Path("a.png")));
  ASSERT_FALSE(image.isNull());
  // 100 mm plus two margins of 5 mm is 110 mm, at 10 pixels per mm 1100. The height is 40 + 10 =
  // 50 mm, or 500 pixels.
  EXPECT_NEAR(image.width(), 1100, 2);
  EXPECT_NEAR(image.height(), 500, 2);
  EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
  EXPECT_TRUE(testing::Is_Ink(image.pixel(550, 50)));  // the frame's top edge, 5 mm in

  // The cap applies to the longer side: the 1100 pixels that the resolution asks for shrink to
  // 300.
  options.max_pixels = 300;
  ASSERT_TRUE(Export_Png(Frame_Drawing(), Path("b.png"), options).ok);
  EXPECT_EQ(QImage(QString::fromStdString(Path("b.png"))).width(), 300);

  // An explicit pixel size wins over both the resolution and the cap, which is still 300 here, and
  // it need not keep the drawing's proportions.
  options.pixel_width = 400;
  options.pixel_height = 400;
  ASSERT_TRUE(Export_Png(Frame_Drawing(), Path("c.png"), options).ok);
  EXPECT_EQ(QImage(QString::fromStdString(Path("c.png"))).size(), QSize(400, 400));
}

TEST_F(ExportTest, SvgParsesWithPageInMillimetres) {
  ASSERT_TRUE(Export_Svg(Frame_Drawing(), Path("a.svg")).ok);
  const QByteArray svg = Read_All(QString::fromStdString(Path("a.svg")));
  QSvgRenderer renderer(svg);
  EXPECT_TRUE(renderer.isValid());
  // No options are passed, so 110 = 100 + 2 * 5 also fixes the default margin at 5 mm.
  EXPECT_TRUE(svg.contains("width=\"110mm\"")) << svg.left(400).toStdString();
  EXPECT_TRUE(svg.contains("height=\"50mm\""));
  QImage image(1100, 500, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  // Painting has to end before the image's pixels are read.
  painter.end();
  // At 10 px per mm: the frame's top edge is a thin line of 0.18 mm, not a wide band.
  EXPECT_TRUE(testing::Is_Ink(image.pixel(550, 50)));
  EXPECT_FALSE(testing::Is_Ink(image.pixel(550, 53)));
  EXPECT_FALSE(testing::Is_Ink(image.pixel(550, 47)));
}

TEST_F(ExportTest, PdfPageIsTheExtentsInMillimetres) {
  ExportOptions options;
  options.margin_mm = 0;
  // From -10 to 200 is 210 mm and from -10 to 90 is 100 mm. The first export runs before the area
  // is set and so falls back to the drawing's extents.
  Extents area{-10, -10, 200, 90, true};
  ASSERT_TRUE(Export_Pdf(Frame_Drawing(), Path("a.pdf"), options).ok);
  options.area = area;
  ASSERT_TRUE(Export_Pdf(Frame_Drawing(), Path("b.pdf"), options).ok);
  struct Case {
    const char* name;
    double width_mm, height_mm;
  };
  for (const Case& c : {Case{"a.pdf", 100, 40}, Case{"b.pdf", 210, 100}}) {
    const QByteArray pdf = Read_All(dir.filePath(c.name));
    ASSERT_TRUE(pdf.startsWith("%PDF")) << c.name;
    const QRegularExpression media(QStringLiteral("/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)\\s*\\]"));
    const auto match = media.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(match.hasMatch()) << c.name;
    // PDF units are 1/72 inch, so the number is turned back into millimetres. One point is 0.35
    // mm, so the tolerance accepts a page rounded to whole points.
    EXPECT_NEAR(match.captured(1).toDouble() * 25.4 / 72, c.width_mm, 0.4) << c.name;
    EXPECT_NEAR(match.captured(2).toDouble() * 25.4 / 72, c.height_mm, 0.4) << c.name;
  }
  const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  // Returns instead of skipping: the checks above have already run, and pdfinfo only adds a second
  // opinion on whether the file is valid.
  if (pdfinfo.isEmpty()) return;
  QProcess info;
  info.start(pdfinfo, {dir.filePath("a.pdf")});
  ASSERT_TRUE(info.waitForFinished(30000));
  EXPECT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
}

// An A1 sheet (841 x 594) away from the origin: its outer border, a mark in each corner and a
// profile line inside.
Drawing A1_Sheet_Drawing() {
  Drawing d;
  // The limits are the sheet, and the border lies exactly on them. Starting at (1000, 2000) shows
  // up code that assumes a sheet begins at the origin.
  d.limits = Limits{{1000, 2000}, {1841, 2594}};
  d.model_space.push_back(
      testing::Polyline({{1000, 2000}, {1841, 2000}, {1841, 2594}, {1000, 2594}, {1000, 2000}}));
  // The width is centred on the line, so this mark fills y from 2000 to 2004 and touches the
  // sheet's lower edge; the other one fills 2590 to 2594 at the top.
  d.model_space.push_back(testing::Polyline({{1000, 2002}, {1010, 2002}}, 4, 4));  // lower left
  d.model_space.push_back(testing::Polyline({{1831, 2592}, {1841, 2592}}, 4, 4));  // upper right
  d.model_space.push_back(testing::Polyline({{1100, 2300}, {1700, 2250}}));
  return d;
}

// Gives the first page box found, converted from points to millimetres, or nothing when the text
// holds none in this form.
std::optional<QSizeF> Media_Box_Mm(const QByteArray& pdf) {
  const QRegularExpression media(QStringLiteral("/MediaBox \\[\\s*0 0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
  const auto match = media.match(QString::fromLatin1(pdf));
  if (!match.hasMatch()) return std::nullopt;
  return QSizeF(match.captured(1).toDouble() * 25.4 / 72, match.captured(2).toDouble() * 25.4 / 72);
}

TEST_F(ExportTest, PdfPageIsTheSheetOfExactlyThePaperSize) {
  ASSERT_TRUE(Export_Pdf(A1_Sheet_Drawing(), Path("a1.pdf")).ok);
  const auto page = Media_Box_Mm(Read_All(dir.filePath("a1.pdf")));
  ASSERT_TRUE(page);
  // The tolerance is far below one point (0.35 mm), so the page size must be written with
  // decimals.
  EXPECT_NEAR(page->width(), 841, 1e-4);
  EXPECT_NEAR(page->height(), 594, 1e-4);

  // A sheet holding none of the drawing (another program's default limits) is no page.
  Drawing elsewhere = Frame_Drawing();
  // This sheet of 420 x 297 starts at 5000, far from the frame, so the page falls back to the
  // extents, 100 x 40 without margins.
  elsewhere.limits = Limits{{5000, 5000}, {5420, 5297}};
  ExportOptions options;
  options.margin_mm = 0;
  ASSERT_TRUE(Export_Pdf(elsewhere, Path("elsewhere.pdf"), options).ok);
  const auto extents = Media_Box_Mm(Read_All(dir.filePath("elsewhere.pdf")));
  ASSERT_TRUE(extents);
  EXPECT_NEAR(extents->width(), 100, 0.4);
  EXPECT_NEAR(extents->height(), 40, 0.4);

  // The border lies on the page edge: both corner marks are inked when poppler draws the page.
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty())
    GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed; the page drawing is not checked";
  QProcess raster;
  // 25.4 dots per inch is one pixel per millimetre. With -singlefile the tool adds only ".png" to
  // the given name and no page number, which gives the a1.png read below.
  raster.start(pdftoppm, {"-r", "25.4", "-png", "-singlefile", dir.filePath("a1.pdf"), dir.filePath("a1")});
  ASSERT_TRUE(raster.waitForFinished(60000));
  const QImage image(dir.filePath("a1.png"));
  ASSERT_FALSE(image.isNull()) << raster.readAllStandardError().toStdString();
  EXPECT_NEAR(image.width(), 841, 1);  // one pixel per millimetre, rounded up
  EXPECT_NEAR(image.height(), 594, 1);
  // Image rows count downwards, so the lower-left mark is in the last rows and the upper-right one
  // in the first. Being 4 mm wide, they can be probed a pixel or two inside the edge.
  EXPECT_TRUE(testing::Is_Ink(image.pixel(3, image.height() - 2))) << "lower-left mark";
  EXPECT_TRUE(testing::Is_Ink(image.pixel(837, 1))) << "upper-right mark";
  // This point is at y = 594 - 150 = 444 above the sheet's lower edge, while the profile line
  // stays between 250 and 300, so it must be blank.
  EXPECT_FALSE(testing::Is_Ink(image.pixel(420, 150)));
}

TEST_F(ExportTest, PngAndSvgPagesAreTheSheetToo) {
  ExportOptions options;
  options.dpi = 25.4;  // one pixel per millimetre
  ASSERT_TRUE(Export_Png(A1_Sheet_Drawing(), Path("a1.png"), options).ok);
  const QImage image(QString::fromStdString(Path("a1.png")));
  // The size is exactly the sheet: the default margin, which widens a page made from the extents,
  // is not added here.
  EXPECT_EQ(image.size(), QSize(841, 594));
  EXPECT_TRUE(testing::Is_Ink(image.pixel(3, 592)));
  EXPECT_TRUE(testing::Is_Ink(image.pixel(837, 1)));
  ASSERT_TRUE(Export_Svg(A1_Sheet_Drawing(), Path("a1.svg")).ok);
  const QByteArray svg = Read_All(QString::fromStdString(Path("a1.svg")));
  EXPECT_TRUE(svg.contains("width=\"841mm\"")) << svg.left(400).toStdString();
  EXPECT_TRUE(svg.contains("height=\"594mm\""));
}

// These ideographs share their glyphs with CJK radicals (U+2F54 ⽔ is drawn as 水).
TEST_F(ExportTest, PdfTextCopiesAsTheIdeographsDrawn) {
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (pdftotext.isEmpty())
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; PDF text is not checked";
  Drawing d;
  // The second text uses this style, so both font faces are embedded and checked, each with its
  // own mapping from glyphs back to characters.
  d.text_styles.push_back({"FST", "simsun.ttf", "", 1.0, 0, 0});
  const char* lines[] = {"水位 工程", "剖面 比例 龙"};
  for (int i = 0; i < 2; ++i) {
    Text t;
    t.text = lines[i];
    t.insertion = {10, 40.0 - 20 * i};
    t.height = 5;
    t.style = i == 0 ? "Standard" : "FST";  // the sans and the serif face
    d.model_space.push_back(t);
  }
  ASSERT_TRUE(Export_Pdf(d, Path("text.pdf")).ok);
  QProcess text;
  // The "-" sends the text to standard output, so no second file is needed.
  text.start(pdftotext, {dir.filePath("text.pdf"), "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString copied = QString::fromUtf8(text.readAllStandardOutput());
  for (const char* line : lines)
    EXPECT_TRUE(copied.contains(QString::fromUtf8(line))) << copied.toStdString();
}

TEST_F(ExportTest, UnwritablePathFailsAndKeepsTheOldFile) {
  const std::string missing_dir = Path("no/such/folder/out");
  // The three exporters share one signature, which lets a single loop hold them to the same
  // failure rules.
  for (auto exporter : {&Export_Png, &Export_Svg, &Export_Pdf}) {
    const base::Status status = exporter(Frame_Drawing(), missing_dir, ExportOptions{});
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.message.find("no/such/folder"), std::string::npos) << status.message;
  }
  { std::ofstream(Path("keep.png")) << "old"; }
  ExportOptions huge;
  // 2000000 x 2000000 pixels at 4 bytes each would take 16 TB, so the export has to give up
  // without having touched the old file.
  huge.pixel_width = 2000000;
  huge.pixel_height = 2000000;
  EXPECT_FALSE(Export_Png(Frame_Drawing(), Path("keep.png"), huge).ok);
  EXPECT_EQ(Read_All(dir.filePath("keep.png")), "old");
}

// A disk that fills up while the file is written: the export fails with the system's reason and
// the old file stays whole, no temporary left.
TEST_F(ExportTest, FullDiskFailsAndKeepsTheOldFile) {
  for (auto exporter : {&Export_Png, &Export_Svg, &Export_Pdf}) {
    const std::string path = Path("out");
    { std::ofstream(path) << "old"; }
    const int code = vever::testing::Run_With_File_Size_Limit(512, [&] {
      const base::Status status = exporter(Frame_Drawing(), path, ExportOptions{});
      // Assertions in a child process would not reach this test, so the result travels as an exit
      // code: 0 only when the export failed and gave the system's reason for that file.
      return !status.ok && status.message.find("out: File too large") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Read_All(dir.filePath("out")), "old");
    // Hidden entries are counted as well, so a temporary file under a dotted name would be
    // noticed. The one entry allowed is the old file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
  }
}

// What would paint for ever or write a broken file fails before anything is written.
TEST_F(ExportTest, DrawingsNoPageCanHoldFailAndKeepTheOldFile) {
  Drawing infinite;
  // Both ends are finite, but their distance, 2e308, is beyond the largest double and becomes
  // infinite.
  infinite.model_space.push_back(testing::Polyline({{-1e308, 0}, {1e308, 10}}));
  Drawing far_away;
  // Here the extents are finite and only 10 high; it is the position that is too large. At 1e300
  // neighbouring doubles are much further apart than the drawing's size.
  far_away.model_space.push_back(testing::Polyline({{1e300, 0}, {1e300, 10}}));
  const struct {
    const char* name;
    Drawing drawing;
    const char* says;
  } cases[] = {
      {"blocks ten wide, ten deep", testing::Multiplying_Blocks(10, 10),
       "expand to more than 20000000 entities"},
      {"an infinite extent", infinite, "is not finite or too large"},
      {"a page far from the origin", far_away, "is not finite or too large"},
  };
  for (const auto& c : cases) {
    for (const char* name : {"keep.png", "keep.svg", "keep.pdf"}) {
      SCOPED_TRACE(std::string(c.name) + " " + name);
      { std::ofstream(Path(name)) << "old"; }
      const std::string file = Path(name);
      const auto exporter = file.ends_with("png")   ? &Export_Png
                            : file.ends_with("svg") ? &Export_Svg
                                                    : &Export_Pdf;
      const base::Status status = exporter(c.drawing, file, ExportOptions{});
      EXPECT_FALSE(status.ok);
      EXPECT_NE(status.message.find(c.says), std::string::npos) << status.message;
      EXPECT_EQ(Read_All(dir.filePath(name)), "old");
    }
  }
  // The counterpart to the refusal: 10^3 = 1000 entities from the same kind of nesting export
  // normally, so blocks within blocks are not refused as such.
  EXPECT_TRUE(Export_Svg(testing::Multiplying_Blocks(10, 3), Path("thousand.svg")).ok);
}

// The window paints what the budget allows and is told the rest is missing.
TEST(RenderBudget, StopsAtTheEntitiesOnePassDraws) {
  RenderOptions options;
  options.max_drawn_entities = 5000;
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Flips y for a device whose rows count downwards: a drawing point (x, y) goes to (x, 200 - y).
  const QTransform to_device(1, 0, 0, -1, 0, 200);
  const base::Status stopped =
      Render_Drawing(testing::Multiplying_Blocks(10, 10), painter, to_device, options);
  EXPECT_FALSE(stopped.ok);
  EXPECT_NE(stopped.message.find("more than 5000 entities"), std::string::npos) << stopped.message;
  // The budget counts anew with each call: this pass needs about 1000 of its 5000 although the one
  // before used its budget up.
  EXPECT_TRUE(Render_Drawing(testing::Multiplying_Blocks(10, 3), painter, to_device, options).ok);
}

// A line out to 1e20 mm: the SVG page size would not fit its whole units, and no sheet is that
// large, so the PNG is refused as well.
TEST_F(ExportTest, SvgOfAPageTooLargeFailsAndKeepsTheOldFile) {
  // Unlike the infinite case, this extent is an ordinary finite number, so a test for infinity
  // alone would let it through.
  Drawing far;
  far.model_space.push_back(testing::Polyline({{0, 0}, {1e20, 0}}));
  { std::ofstream(Path("keep.svg")) << "old"; }
  const base::Status status = Export_Svg(far, Path("keep.svg"));
  EXPECT_FALSE(status.ok);
  EXPECT_NE(status.message.find("too large"), std::string::npos) << status.message;
  EXPECT_EQ(Read_All(dir.filePath("keep.svg")), "old");
  EXPECT_FALSE(Export_Png(far, Path("far.png")).ok);
}

TEST_F(ExportTest, EmptyDrawingStillMakesAPage) {
  ASSERT_TRUE(Export_Png(Drawing{}, Path("empty.png")).ok);
  EXPECT_FALSE(QImage(QString::fromStdString(Path("empty.png"))).isNull());
  // An empty drawing has no valid extents, so the page made above cannot come from them and needs
  // a size of its own.
  EXPECT_FALSE(Drawing_Extents(Drawing{}).valid);
}

}  // namespace
}  // namespace vever::render
