#pragma once
// Boxes of entities in the drawing model, for steps that keep texts and symbols apart. Text widths
// follow the renderer's faces: the height is the cap height, an ideograph is one em wide and a
// Latin figure a little over half an em.
#include <optional>

#include "cadhost/model/drawing.h"

namespace vever::draw {

struct Box {
  double left = 0;
  double bottom = 0;
  double right = 0;
  double top = 0;

  double Width() const { return right - left; }
  double Height() const { return top - bottom; }
  double Middle_Y() const { return (bottom + top) / 2; }
  Box Moved(double dy) const { return {left, bottom + dy, right, top + dy}; }
  Box Grown(double margin) const { return {left - margin, bottom - margin, right + margin, top + margin}; }
  // True when the two share more than a touching edge.
  bool Overlaps(const Box& other) const;
  void Unite(const Box& other);
};

// Width of a text's string in drawing units before rotation: height times width factor per em.
double Text_Advance(const cadhost::Text& text);
// The axis-aligned box of a text, with its alignment, rotation and oblique angle.
Box Text_Box(const cadhost::Text& text);
// The box of an inserted block from its definition; nullopt for an unknown or empty block.
std::optional<Box> Block_Box(const cadhost::Drawing& drawing, const cadhost::BlockRef& insert);

}  // namespace vever::draw
