/*
 * Measures the space that entities take up and shifts them in place. Each extent comes from
 * cadhost::DrawingGeometry, is joined in the model's own box type where a range is asked for, and
 * is turned into this module's Box last. Box carries emptiness in a flag, not in its numbers, so
 * its methods test the flag first. A box taken before Move_Model_Entities describes the old
 * position and has to be measured again.
 */
#include "sheet/drawing_extents.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "cadhost/model/entity_geometry.h"
#include "cadhost/model/text_box.h"

namespace vever::sheet {

namespace {

using cadhost::Point;

Box From_Model(const cadhost::Box& box) {
  if (!box.Valid()) return {};
  return {box.min_x, box.min_y, box.max_x, box.max_y, false};
}

bool Finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

void Shift(Point& p, double dx, double dy) {
  p.x += dx;
  p.y += dy;
}

}  // namespace

// The first point sets both corners, so the default zeros never pull the box to the origin: (5, 7)
// then (2, 9) gives 2..5 by 7..9. A point with a NaN or infinite coordinate is skipped whole.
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

// Strict comparisons: boxes that only share an edge, such as 0..10 and 10..20, do not overlap.
// Contains is inclusive, so a non-empty box contains itself.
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

// Measured at height 1, so the caller multiplies by the real height. The probe sees an empty
// drawing, so no style of the target drawing affects the result.
double Text_Advance(std::string_view text) {
  cadhost::Text probe;
  probe.text = std::string(text);
  probe.height = 1;
  return cadhost::Text_Frame(probe, cadhost::Drawing{}).advance;
}

Box Entity_Extents(const cadhost::Drawing& drawing, const cadhost::Entity& entity) {
  cadhost::DrawingGeometry geometry(drawing);
  return From_Model(geometry.Entity_Box(entity));
}

Box Model_Extents(const cadhost::Drawing& drawing, std::size_t first, std::size_t last) {
  cadhost::DrawingGeometry geometry(drawing);
  cadhost::Box box;
  // A `last` past the end is cut to the entity count; a range with `first` at or beyond it gives
  // an empty box.
  last = std::min(last, drawing.model_space.size());
  for (std::size_t i = first; i < last; ++i) box.Add(geometry.Entity_Box(drawing.model_space[i]));
  return From_Model(box);
}

Box Model_Extents(const cadhost::Drawing& drawing) {
  return Model_Extents(drawing, 0, drawing.model_space.size());
}

// Only stored positions change; radii, heights and scales stay. An entity kind without a branch
// here is left where it is.
void Move_Model_Entities(cadhost::Drawing& drawing, std::size_t first, double dx, double dy) {
  for (std::size_t i = first; i < drawing.model_space.size(); ++i) {
    std::visit(
        [&](auto& e) {
          using T = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<T, cadhost::Text>) {
            // Both points move together, since the alignment may make either one the anchor.
            Shift(e.insertion, dx, dy);
            Shift(e.alignment_point, dx, dy);
          } else if constexpr (std::is_same_v<T, cadhost::LwPolyline> ||
                               std::is_same_v<T, cadhost::Polyline2d>) {
            for (std::size_t k = 0; k < e.vertices.size(); ++k) {
              // The vertex is changed as a copy, so it must be stored back with Set.
              cadhost::Vertex v = e.vertices[k];
              Shift(v.p, dx, dy);
              e.vertices.Set(k, v);
            }
          } else if constexpr (std::is_same_v<T, cadhost::Hatch>) {
            for (cadhost::HatchLoop& loop : e.loops)
              for (Point& p : loop.points) Shift(p, dx, dy);
            // The pattern's base points move with the boundary, which keeps the lines in the same
            // place within it.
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
