#pragma once
// Boxes of entities in the drawing model, for steps that keep texts and symbols apart: the model's
// one geometry (cadhost/model), so a text is measured by the same cells the renderer draws it in.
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

// The axis-aligned box of a text, with its alignment, rotation and oblique angle; the drawing
// gives the text style's face.
Box Text_Box(const cadhost::Text& text, const cadhost::Drawing& drawing = cadhost::Drawing{});
// The box of an inserted block from its definition; nullopt for an unknown or empty block.
std::optional<Box> Block_Box(const cadhost::Drawing& drawing, const cadhost::BlockRef& insert);

}  // namespace vever::draw
