#pragma once
// Renders small drawings into images and reads ink back in drawing units.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTransform>

#include "cadhost/model/drawing.h"
#include "render/geometry.h"
#include "render/render.h"

namespace vever::render::testing {

// A window of the drawing at a fixed resolution, white page.
struct View {
  double min_x = 0, min_y = 0, width = 100, height = 100;  // drawing units
  double px_per_unit = 10;

  QTransform To_Device() const {
    return QTransform(px_per_unit, 0, 0, -px_per_unit, -min_x * px_per_unit, (min_y + height) * px_per_unit);
  }
  QPointF To_Drawing(int x, int y) const {
    return QPointF(min_x + (x + 0.5) / px_per_unit, min_y + height - (y + 0.5) / px_per_unit);
  }
};

inline QImage Render(const cadhost::Drawing& drawing, const View& view = {},
                     const RenderOptions& options = {}) {
  Ensure_Gui_Application();
  QImage image(static_cast<int>(view.width * view.px_per_unit),
               static_cast<int>(view.height * view.px_per_unit), QImage::Format_ARGB32_Premultiplied);
  image.fill(options.dark_background ? Qt::black : Qt::white);
  QPainter painter(&image);
  Render_Drawing(drawing, painter, view.To_Device(), options);
  return image;
}

inline bool Is_Ink(QRgb pixel, bool dark = false) {
  const int level = (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
  return dark ? level > 64 : level < 192;
}

// The box, in drawing units, of the centres of all inked pixels.
inline Box Ink_Box(const QImage& image, const View& view) {
  Box box;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (Is_Ink(row[x])) box.Add(view.To_Drawing(x, y));
    }
  }
  return box;
}

// Inked pixels whose centres fall inside `area` (drawing units); outside it with `outside`.
inline int Ink_Count(const QImage& image, const View& view, const Box& area, bool outside = false) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QPointF p = view.To_Drawing(x, y);
      const bool inside =
          p.x() >= area.min_x && p.x() <= area.max_x && p.y() >= area.min_y && p.y() <= area.max_y;
      if (inside != outside && Is_Ink(image.pixel(x, y))) ++count;
    }
  }
  return count;
}

inline QRgb Pixel_At(const QImage& image, const View& view, double x, double y) {
  const int px = static_cast<int>((x - view.min_x) * view.px_per_unit);
  const int py = static_cast<int>((view.min_y + view.height - y) * view.px_per_unit);
  return image.pixel(px, py);
}

inline Box Box_Of(double min_x, double min_y, double max_x, double max_y) {
  Box box;
  box.Add(min_x, min_y);
  box.Add(max_x, max_y);
  return box;
}

inline cadhost::LwPolyline Polyline(std::vector<cadhost::Point> points, double start_width = 0,
                                    double end_width = 0) {
  cadhost::LwPolyline p;
  for (const auto& pt : points) p.vertices.push_back({pt, start_width, end_width, 0});
  return p;
}

inline cadhost::Hatch Line_Hatch(std::vector<cadhost::HatchLoop> loops, double angle, double spacing,
                                 std::vector<double> dashes = {}) {
  cadhost::Hatch h;
  h.pattern_name = "TEST";
  h.loops = std::move(loops);
  cadhost::PatternLine line;
  line.angle = angle;
  line.offset = {-std::sin(angle) * spacing, std::cos(angle) * spacing};
  line.dashes = std::move(dashes);
  h.pattern_lines.push_back(line);
  return h;
}

inline cadhost::HatchLoop Square(double x0, double y0, double x1, double y1) {
  return cadhost::HatchLoop{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {}};
}

// Blocks that multiply: B0 holds a short line, each further block `wide` references to the one
// below, side by side; model space holds one reference to the top block: wide^deep lines.
inline cadhost::Drawing Multiplying_Blocks(int wide, int deep) {
  cadhost::Drawing d;
  d.blocks.push_back({"B0", {0, 0}, {Polyline({{0, 0}, {1, 1}})}});
  for (int level = 1; level <= deep; ++level) {
    cadhost::BlockDef block{"B" + std::to_string(level), {0, 0}, {}};
    for (int i = 0; i < wide; ++i) {
      cadhost::BlockRef ref;
      ref.block_name = "B" + std::to_string(level - 1);
      ref.insertion = {static_cast<double>(i) * 2, 0};
      ref.x_scale = ref.y_scale = 1.0 / wide;
      block.entities.push_back(ref);
    }
    d.blocks.push_back(block);
  }
  cadhost::BlockRef top;
  top.block_name = "B" + std::to_string(deep);
  top.x_scale = top.y_scale = 50;
  d.model_space.push_back(top);
  return d;
}

}  // namespace vever::render::testing
