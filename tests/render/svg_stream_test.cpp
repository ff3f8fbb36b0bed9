// The SVG writer: written as painted, and the same to the eye as Qt's own SVG generator.
#include "render/svg_stream.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <array>
#include <cmath>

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

int Count(const QByteArray& text, const char* what) {
  int n = 0;
  for (qsizetype at = text.indexOf(what); at >= 0; at = text.indexOf(what, at + 1)) ++n;
  return n;
}

// Pixels of two images differing by more than a quarter of the range in some channel.
int Differing_Pixels(const QImage& a, const QImage& b) {
  int differ = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      differ += std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                          std::abs(p.blue() - q.blue())}) > 64;
    }
  }
  return differ;
}

// A path painted again (the outline of a recurring word) is written once and then referred to;
// each use takes the colour and place it is painted with, and a path of another fill rule is
// another path. A pentagram shows the fill rule: its centre is a hole only when filled odd-even.
TEST(SvgStream, WritesARepeatedPathOnceWithThePaintOfEachUse) {
  QPainterPath star;
  for (int i = 0; i < 5; ++i) {
    const double angle = M_PI / 2 + i * 4 * M_PI / 5;
    const QPointF at(50 + 45 * std::cos(angle), 50 - 45 * std::sin(angle));
    i == 0 ? star.moveTo(at) : star.lineTo(at);
  }
  star.closeSubpath();
  star.cubicTo(60, 10, 80, 30, 50, 5);
  QPainterPath winding = star;
  const std::array kColors{QColor(Qt::red), QColor(Qt::darkGreen), QColor(Qt::blue)};
  winding.setFillRule(Qt::WindingFill);
  const auto paint = [&](QPainter& painter) {
    for (int i = 0; i < 3; ++i) {
      painter.setTransform(QTransform::fromTranslate(110 * i, 0));
      painter.fillPath(star, kColors[i]);
      painter.setTransform(QTransform::fromTranslate(110 * i, 110).scale(0.5, 0.5));
      painter.fillPath(winding, kColors[i]);
    }
  };
  const SvgPage page{QSize(340, 220), QRectF(0, 0, 340, 220), 254, "t"};
  QByteArray ours;
  QBuffer ours_buffer(&ours);
  ours_buffer.open(QIODevice::WriteOnly);
  SvgStream svg(ours_buffer, page);
  {
    QPainter painter(&svg);
    paint(painter);
  }
  QByteArray reference;
  QBuffer reference_buffer(&reference);
  QSvgGenerator qt_svg;
  qt_svg.setOutputDevice(&reference_buffer);
  qt_svg.setResolution(254);
  qt_svg.setSize(page.size);
  qt_svg.setViewBox(page.view_box);
  {
    QPainter painter(&qt_svg);
    paint(painter);
  }

  EXPECT_EQ(Count(ours, " d=\""), 2) << ours.toStdString();
  EXPECT_EQ(Count(ours, "<use "), 4);
  const QImage image = Rasterize(ours, page.size * 2);
  EXPECT_LT(Differing_Pixels(image, Rasterize(reference, page.size * 2)), 40);
  for (int i = 0; i < 3; ++i) {  // odd-even: a hole in a point of the colour; winding: filled
    EXPECT_EQ(image.pixelColor(QPoint(110 * i + 50, 50) * 2), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(QPoint(110 * i + 50, 20) * 2), kColors[i]);
    EXPECT_EQ(image.pixelColor(QPoint(110 * i + 25, 135) * 2), kColors[i]);
  }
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
