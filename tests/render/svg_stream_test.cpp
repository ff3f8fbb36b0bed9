// The SVG writer: written as painted, and the same to the eye as Qt's own SVG generator.
#include "render/svg_stream.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "render_fixture.h"

namespace vever::render {
namespace {

using namespace cadhost;

// A frame, a tapered wide polyline, a hatch, a solid fill and a text: what a profile is made of.
Drawing Profile_Like_Drawing() {
  Drawing d;
  LwPolyline frame = testing::Polyline({{0, 0}, {120, 0}, {120, 60}, {0, 60}});
  frame.closed = true;
  d.model_space.push_back(frame);
  d.model_space.push_back(testing::Polyline({{10, 10}, {60, 30}, {110, 12}}, 0.5, 3));
  d.model_space.push_back(testing::Line_Hatch({testing::Square(15, 35, 55, 55)}, 45, 2));
  Hatch solid;
  solid.solid = true;
  solid.pattern_name = "SOLID";
  solid.props.color = 3;
  solid.loops.push_back(testing::Square(70, 35, 100, 50));
  d.model_space.push_back(solid);
  Text t;
  t.text = "粉质黏土 ZK12";
  t.insertion = {60, 5};
  t.height = 4;
  d.model_space.push_back(t);
  return d;
}

QImage Rasterize(const QByteArray& svg, QSize size) {
  QSvgRenderer renderer(svg);
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

TEST(SvgStream, LooksLikeQtsGenerator) {
  const Drawing drawing = Profile_Like_Drawing();
  QTemporaryDir dir;
  const std::string path = dir.filePath("new.svg").toStdString();
  ASSERT_TRUE(Export_Svg(drawing, path).ok);
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray streamed = file.readAll();

  // Qt's generator on the page the export lays: the extents and 5 mm, 100 units a millimetre.
  const Extents e = Drawing_Extents(drawing);
  const QSize size(static_cast<int>(std::ceil((e.max_x - e.min_x + 10) * 100 - 1e-6)),
                   static_cast<int>(std::ceil((e.max_y - e.min_y + 10) * 100 - 1e-6)));
  QByteArray reference;
  QBuffer buffer(&reference);
  QSvgGenerator qt_svg;
  qt_svg.setOutputDevice(&buffer);
  qt_svg.setResolution(2540);
  qt_svg.setSize(size);
  qt_svg.setViewBox(QRect(QPoint(0, 0), size));
  {
    QPainter painter(&qt_svg);
    RenderOptions options;
    options.min_line_px = 0;
    const double left = e.min_x - 5, top = e.max_y + 5;
    ASSERT_TRUE(
        Render_Drawing(drawing, painter, QTransform(100, 0, 0, -100, -left * 100, top * 100), options).ok);
  }

  const QSize pixels(size / 10);  // 10 px a millimetre
  const QImage ours = Rasterize(streamed, pixels), theirs = Rasterize(reference, pixels);
  int ink = 0, differ = 0;
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      const QColor a = ours.pixelColor(x, y), b = theirs.pixelColor(x, y);
      ink += testing::Is_Ink(b.rgb());
      const int delta = std::max(
          {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
      differ += delta > 64;
    }
  }
  ASSERT_GT(ink, 1000);
  EXPECT_LT(differ, ink / 100) << differ << " of " << ink << " inked pixels differ";
}

// The output holds what was painted before the painter ends, all but the last few pages.
TEST(SvgStream, WritesElementsAsTheyArePainted) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  SvgStream svg(buffer, {QSize(1000, 1000), QRectF(0, 0, 1000, 1000), 2540, "t"});
  QPainter painter(&svg);
  for (int i = 0; i < 20000; ++i) {
    painter.setPen(QPen(i % 2 ? Qt::red : Qt::blue, 2));
    painter.drawLine(QPointF(i, 0), QPointF(i, 500));
  }
  const qsizetype painted = out.size();
  EXPECT_GT(painted, 20000 * 20);
  painter.end();
  EXPECT_TRUE(out.endsWith("</svg>\n")) << out.right(40).toStdString();
  EXPECT_LT(out.size() - painted, 100 * 1024);
  EXPECT_TRUE(QSvgRenderer(out).isValid());
}

}  // namespace
}  // namespace vever::render
