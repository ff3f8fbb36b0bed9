#include "sheet/drawing_extents.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "base/text_codec.h"

namespace vever::sheet {

namespace {

using cadhost::Point;

// Blocks nest; a definition that (through a broken file) contains itself stops here.
constexpr int kDeepestBlock = 16;

Point Rotated(Point p, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

bool Finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Box Text_Extents(const cadhost::Text& t) {
  using cadhost::HAlign;
  using cadhost::VAlign;
  const bool at_insertion = t.halign == HAlign::Left && t.valign == VAlign::Baseline;
  const Point anchor = at_insertion ? t.insertion : t.alignment_point;
  double width = Text_Advance(t.text) * t.height * t.width_factor;
  double left = 0;
  if (t.halign == HAlign::Aligned || t.halign == HAlign::Fit) {
    width = std::hypot(t.alignment_point.x - t.insertion.x, t.alignment_point.y - t.insertion.y);
  } else if (t.halign == HAlign::Center || t.halign == HAlign::Middle) {
    left = -width / 2;
  } else if (t.halign == HAlign::Right) {
    left = -width;
  }
  double bottom = -0.2 * t.height;  // descenders
  if (t.halign == HAlign::Middle || t.valign == VAlign::Middle) {
    bottom = -t.height / 2;
  } else if (t.valign == VAlign::Top) {
    bottom = -t.height;
  }
  const Point origin = t.halign == HAlign::Aligned || t.halign == HAlign::Fit ? t.insertion : anchor;
  Box box;
  for (Point corner : {Point{left, bottom}, Point{left + width, bottom}, Point{left, bottom + 1.2 * t.height},
                       Point{left + width, bottom + 1.2 * t.height}}) {
    const Point r = Rotated(corner, t.rotation);
    box.Add(Point{origin.x + r.x, origin.y + r.y});
  }
  return box;
}

Box Vertices_Extents(const std::vector<cadhost::Vertex>& vertices) {
  Box box;
  double half_width = 0;
  for (const cadhost::Vertex& v : vertices) {
    box.Add(v.p);
    half_width = std::max({half_width, v.start_width / 2, v.end_width / 2});
  }
  return half_width > 0 && !box.empty ? box.Grown(half_width) : box;
}

Box Circle_Extents(Point centre, double radius) {
  Box box;
  box.Add(Point{centre.x - radius, centre.y - radius});
  box.Add(Point{centre.x + radius, centre.y + radius});
  return box;
}

Box Extents(const cadhost::Drawing& drawing, const cadhost::Entity& entity, int depth);

Box Block_Extents(const cadhost::Drawing& drawing, const cadhost::BlockRef& ref, int depth) {
  const cadhost::BlockDef* block = drawing.Find_Block(ref.block_name);
  if (!block || depth >= kDeepestBlock) return {};
  Box inside;
  for (const cadhost::Entity& e : block->entities) inside.Add(Extents(drawing, e, depth + 1));
  if (inside.empty) return {};
  Box box;
  for (Point corner : {Point{inside.min_x, inside.min_y}, Point{inside.max_x, inside.min_y},
                       Point{inside.min_x, inside.max_y}, Point{inside.max_x, inside.max_y}}) {
    const Point scaled{(corner.x - block->base.x) * ref.x_scale, (corner.y - block->base.y) * ref.y_scale};
    const Point r = Rotated(scaled, ref.rotation);
    box.Add(Point{ref.insertion.x + r.x, ref.insertion.y + r.y});
  }
  return box;
}

Box Extents(const cadhost::Drawing& drawing, const cadhost::Entity& entity, int depth) {
  return std::visit(
      [&](const auto& e) -> Box {
        using T = std::decay_t<decltype(e)>;
        Box box;
        if constexpr (std::is_same_v<T, cadhost::Text>) {
          if (!e.text.empty()) box = Text_Extents(e);
        } else if constexpr (std::is_same_v<T, cadhost::LwPolyline> ||
                             std::is_same_v<T, cadhost::Polyline2d>) {
          box = Vertices_Extents(e.vertices);
        } else if constexpr (std::is_same_v<T, cadhost::Hatch>) {
          for (const cadhost::HatchLoop& loop : e.loops)
            for (Point p : loop.points) box.Add(p);
        } else if constexpr (std::is_same_v<T, cadhost::BlockRef>) {
          box = Block_Extents(drawing, e, depth);
        } else if constexpr (std::is_same_v<T, cadhost::Line>) {
          box.Add(e.start);
          box.Add(e.end);
        } else if constexpr (std::is_same_v<T, cadhost::Circle> || std::is_same_v<T, cadhost::Arc>) {
          box = Circle_Extents(e.center, e.radius);
        } else if constexpr (std::is_same_v<T, cadhost::Solid>) {
          for (Point p : e.corners) box.Add(p);
        } else if constexpr (std::is_same_v<T, cadhost::PointEntity>) {
          box.Add(e.location);
        }
        return box;
      },
      entity);
}

void Shift(Point& p, double dx, double dy) {
  p.x += dx;
  p.y += dy;
}

}  // namespace

void Box::Add(Point p) {
  if (!Finite(p)) return;
  if (empty) {
    min_x = max_x = p.x;
    min_y = max_y = p.y;
    empty = false;
    return;
  }
  min_x = std::min(min_x, p.x);
  max_x = std::max(max_x, p.x);
  min_y = std::min(min_y, p.y);
  max_y = std::max(max_y, p.y);
}

void Box::Add(const Box& other) {
  if (other.empty) return;
  Add(Point{other.min_x, other.min_y});
  Add(Point{other.max_x, other.max_y});
}

bool Box::Overlaps(const Box& other) const {
  return !empty && !other.empty && min_x < other.max_x && other.min_x < max_x && min_y < other.max_y &&
         other.min_y < max_y;
}

bool Box::Contains(const Box& other) const {
  return !empty && !other.empty && min_x <= other.min_x && other.max_x <= max_x && min_y <= other.min_y &&
         other.max_y <= max_y;
}

Box Box::Grown(double by) const {
  if (empty) return *this;
  return {min_x - by, min_y - by, max_x + by, max_y + by, false};
}

double Text_Advance(std::string_view text) {
  double advance = 0;
  for (char32_t c : base::To_Code_Points(text)) {
    const bool wide = (c >= 0x2E80 && c < 0xA000) || (c >= 0xAC00 && c < 0xD7B0) ||
                      (c >= 0xF900 && c < 0xFB00) || (c >= 0xFF00 && c < 0xFF61) ||
                      (c >= 0xFFE0 && c < 0xFFE7);
    advance += wide ? 1.25 : 0.8;
  }
  return advance;
}

Box Entity_Extents(const cadhost::Drawing& drawing, const cadhost::Entity& entity) {
  return Extents(drawing, entity, 0);
}

Box Model_Extents(const cadhost::Drawing& drawing, std::size_t first, std::size_t last) {
  Box box;
  last = std::min(last, drawing.model_space.size());
  for (std::size_t i = first; i < last; ++i) box.Add(Extents(drawing, drawing.model_space[i], 0));
  return box;
}

Box Model_Extents(const cadhost::Drawing& drawing) {
  return Model_Extents(drawing, 0, drawing.model_space.size());
}

void Move_Model_Entities(cadhost::Drawing& drawing, std::size_t first, double dx, double dy) {
  for (std::size_t i = first; i < drawing.model_space.size(); ++i) {
    std::visit(
        [&](auto& e) {
          using T = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<T, cadhost::Text>) {
            Shift(e.insertion, dx, dy);
            Shift(e.alignment_point, dx, dy);
          } else if constexpr (std::is_same_v<T, cadhost::LwPolyline> ||
                               std::is_same_v<T, cadhost::Polyline2d>) {
            for (cadhost::Vertex& v : e.vertices) Shift(v.p, dx, dy);
          } else if constexpr (std::is_same_v<T, cadhost::Hatch>) {
            for (cadhost::HatchLoop& loop : e.loops)
              for (Point& p : loop.points) Shift(p, dx, dy);
            for (cadhost::PatternLine& line : e.pattern_lines) Shift(line.base, dx, dy);
          } else if constexpr (std::is_same_v<T, cadhost::BlockRef>) {
            Shift(e.insertion, dx, dy);
          } else if constexpr (std::is_same_v<T, cadhost::Line>) {
            Shift(e.start, dx, dy);
            Shift(e.end, dx, dy);
          } else if constexpr (std::is_same_v<T, cadhost::Circle> || std::is_same_v<T, cadhost::Arc>) {
            Shift(e.center, dx, dy);
          } else if constexpr (std::is_same_v<T, cadhost::Solid>) {
            for (Point& p : e.corners) Shift(p, dx, dy);
          } else if constexpr (std::is_same_v<T, cadhost::PointEntity>) {
            Shift(e.location, dx, dy);
          }
        },
        drawing.model_space[i]);
  }
}

}  // namespace vever::sheet
