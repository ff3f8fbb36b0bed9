#pragma once
// Laying a linetype's dash pattern along a path, in the path's own units.
#include <cstddef>
#include <vector>

namespace vever::render {

struct DashPiece {
  double from = 0;
  double to = 0;  // equal to `from` for a dot
};

struct DashLimits {
  double min_period = 0;  // a period shorter than this is drawn as a continuous line
  std::size_t max_pieces = 200000;
};

// The pen-down pieces of `elements` (> 0 dash, < 0 gap, 0 dot; already scaled) over
// [start, end], the pattern starting at `origin`. Returns false when the line is to be drawn
// continuous: no pattern, no gap in it, a period below the limit or too many pieces.
bool Dash_Pieces(const std::vector<double>& elements, double origin, double start, double end,
                 const DashLimits& limits, std::vector<DashPiece>& out);

}  // namespace vever::render
