#pragma once
// How much paper the entities of a drawing take, by the model's one geometry (cadhost/model: texts
// in the cells the renderer draws them in, blocks through their definitions). The sheet layout
// places its pieces by these boxes and moves what it drew.
#include <cstddef>
#include <string_view>

#include "cadhost/model/drawing.h"

namespace vever::sheet {

struct Box {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  bool empty = true;

  void Add(cadhost::Point p);
  void Add(const Box& other);
  double Width() const { return empty ? 0 : max_x - min_x; }
  double Height() const { return empty ? 0 : max_y - min_y; }
  bool Overlaps(const Box& other) const;
  bool Contains(const Box& other) const;
  Box Grown(double by) const;
};

// A text's advance in units of its height (which, as in CAD programs, is the capitals' height),
// by the model's text rule.
double Text_Advance(std::string_view text);

Box Entity_Extents(const cadhost::Drawing& drawing, const cadhost::Entity& entity);
// Model-space entities [first, last) of the drawing.
Box Model_Extents(const cadhost::Drawing& drawing, std::size_t first, std::size_t last);
Box Model_Extents(const cadhost::Drawing& drawing);

// Model-space entities [first, end) shifted by (dx, dy), as a CAD program's move does.
void Move_Model_Entities(cadhost::Drawing& drawing, std::size_t first, double dx, double dy);

}  // namespace vever::sheet
