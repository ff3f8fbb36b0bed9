/*
 * Walks a repeating dash pattern over an interval one period at a time and clips each dash to the
 * interval's ends. Patterns to be drawn as a continuous line are turned away before the walk
 * begins.
 */
#include "render/dash_pattern.h"

#include <algorithm>
#include <cmath>

namespace vever::render {

bool Dash_Pieces(const std::vector<double>& elements, double origin, double start, double end,
                 const DashLimits& limits, std::vector<DashPiece>& out) {
  out.clear();
  double period = 0;
  bool has_gap = false;
  for (double e : elements) {
    if (!std::isfinite(e)) return false;
    period += std::fabs(e);
    has_gap = has_gap || e <= 0;
  }
  // The negated comparison also refuses a NaN start or end.
  if (!has_gap || !(period > 0) || period < limits.min_period || !(end >= start)) return false;
  const double periods = (end - start) / period;
  if (periods * static_cast<double>(elements.size()) > static_cast<double>(limits.max_pieces)) return false;

  // Goes back to the period boundary at or before start: with elements 3, -1, origin 0 and the
  // interval 5 to 10, pos begins at 4 and the pieces are 5 to 7 and 8 to 10.
  double pos = origin + std::floor((start - origin) / period) * period;
  // Bounded as well as by position: far from the origin a tiny period can stop advancing `pos`.
  const std::size_t max_rounds = static_cast<std::size_t>(periods) + 2;
  for (std::size_t round = 0; pos <= end && round < max_rounds; ++round) {
    for (double e : elements) {
      const double next = pos + std::fabs(e);
      if (e > 0 && next > start && pos < end) {
        out.push_back({std::max(pos, start), std::min(next, end)});
      } else if (e == 0 && pos >= start && pos <= end) {
        out.push_back({pos, pos});
      }
      pos = next;
      if (pos > end) break;
    }
  }
  return true;
}

}  // namespace vever::render
