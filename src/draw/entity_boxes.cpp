/*
 * Measures texts and inserted blocks with the CAD model's own geometry and hands the results on as
 * plain axis-aligned boxes that can be compared, shifted and merged.
 */
#include "draw/entity_boxes.h"

#include <algorithm>

#include "cadhost/model/entity_geometry.h"
#include "cadhost/model/text_box.h"

namespace vever::draw {

namespace {

Box From_Model(const cadhost::Box& box) { return {box.min_x, box.min_y, box.max_x, box.max_y}; }

}  // namespace

bool Box::Overlaps(const Box& other) const {
  // Boxes that only share an edge stay apart: with one's left at 10 and the other's right at 10,
  // 10 < 10 - 1e-6 is false.
  constexpr double kTouch = 1e-6;
  return left < other.right - kTouch && other.left < right - kTouch && bottom < other.top - kTouch &&
         other.bottom < top - kTouch;
}

void Box::Unite(const Box& other) {
  left = std::min(left, other.left);
  bottom = std::min(bottom, other.bottom);
  right = std::max(right, other.right);
  top = std::max(top, other.top);
}

Box Text_Box(const cadhost::Text& text, const cadhost::Drawing& drawing) {
  cadhost::Box box;
  for (const cadhost::Point& corner : cadhost::Text_Corners(text, drawing)) box.Add(corner);
  // Without valid corners the box shrinks to the insertion point, so the caller still gets a
  // position.
  if (!box.Valid()) return {text.insertion.x, text.insertion.y, text.insertion.x, text.insertion.y};
  return From_Model(box);
}

std::optional<Box> Block_Box(const cadhost::Drawing& drawing, const cadhost::BlockRef& insert) {
  cadhost::DrawingGeometry geometry(drawing);
  const cadhost::Box box = geometry.Entity_Box(insert);
  if (!box.Valid()) return std::nullopt;
  return From_Model(box);
}

}  // namespace vever::draw
