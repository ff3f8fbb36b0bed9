// PNG, SVG and PDF files: true scale, valid output, failures reported.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>

#include "render_fixture.h"

namespace vever::render {
namespace {

using namespace cadhost;

// A 100 x 40 drawing: a frame polyline and a text inside it.
Drawing Frame_Drawing() {
  Drawing d;
  d.model_space.push_back(testing::Polyline({{0, 0}, {100, 0}, {100, 40}, {0, 40}}));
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
  EXPECT_NEAR(image.width(), 1100, 2);
  EXPECT_NEAR(image.height(), 500, 2);
  EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
  EXPECT_TRUE(testing::Is_Ink(image.pixel(550, 50)));  // the frame's top edge, 5 mm in

  options.max_pixels = 300;
  ASSERT_TRUE(Export_Png(Frame_Drawing(), Path("b.png"), options).ok);
  EXPECT_EQ(QImage(QString::fromStdString(Path("b.png"))).width(), 300);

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
  EXPECT_TRUE(svg.contains("width=\"110mm\"")) << svg.left(400).toStdString();
  EXPECT_TRUE(svg.contains("height=\"50mm\""));
  QImage image(1100, 500, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  // At 10 px per mm: the frame's top edge is a thin line of 0.18 mm, not a wide band.
  EXPECT_TRUE(testing::Is_Ink(image.pixel(550, 50)));
  EXPECT_FALSE(testing::Is_Ink(image.pixel(550, 53)));
  EXPECT_FALSE(testing::Is_Ink(image.pixel(550, 47)));
}

TEST_F(ExportTest, PdfPageIsTheExtentsInMillimetres) {
  ExportOptions options;
  options.margin_mm = 0;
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
    EXPECT_NEAR(match.captured(1).toDouble() * 25.4 / 72, c.width_mm, 0.4) << c.name;
    EXPECT_NEAR(match.captured(2).toDouble() * 25.4 / 72, c.height_mm, 0.4) << c.name;
  }
  const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  if (pdfinfo.isEmpty()) return;
  QProcess info;
  info.start(pdfinfo, {dir.filePath("a.pdf")});
  ASSERT_TRUE(info.waitForFinished(30000));
  EXPECT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
}

TEST_F(ExportTest, UnwritablePathFailsAndKeepsTheOldFile) {
  const std::string missing_dir = Path("no/such/folder/out");
  for (auto exporter : {&Export_Png, &Export_Svg, &Export_Pdf}) {
    const base::Status status = exporter(Frame_Drawing(), missing_dir, ExportOptions{});
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.message.find("no/such/folder"), std::string::npos) << status.message;
  }
  { std::ofstream(Path("keep.png")) << "old"; }
  ExportOptions huge;
  huge.pixel_width = 2000000;
  huge.pixel_height = 2000000;
  EXPECT_FALSE(Export_Png(Frame_Drawing(), Path("keep.png"), huge).ok);
  EXPECT_EQ(Read_All(dir.filePath("keep.png")), "old");
}

TEST_F(ExportTest, EmptyDrawingStillMakesAPage) {
  ASSERT_TRUE(Export_Png(Drawing{}, Path("empty.png")).ok);
  EXPECT_FALSE(QImage(QString::fromStdString(Path("empty.png"))).isNull());
  EXPECT_FALSE(Drawing_Extents(Drawing{}).valid);
}

}  // namespace
}  // namespace vever::render
