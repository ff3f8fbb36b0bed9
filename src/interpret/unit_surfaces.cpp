/*
 * Turns the logged holes of a profile into one polyline per boundary between units.
 * Build_Unit_Boundaries makes a Column of each hole that has the log, lets Fill_Unreached complete
 * them together, then walks the neighbouring pairs from left to right and adds a station at each
 * hole and pinch-out. Boundaries_Between works from the thicknesses, which stay empty until
 * Fill_Unreached has run, so that order is fixed. Clipping to the terrain comes last, on the
 * finished lines.
 */
#include "interpret/unit_surfaces.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vever::interpret {

namespace {

// NaN compares unequal even to itself, so an unreached level can only be found with std::isnan.
constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// One hole as the boundaries see it: the elevation of every boundary (0 = the top of the first
// unit) and which units it holds. A unit below its deepest one is taken as present: the hole
// says nothing of it.
struct Column {
  double distance = 0;
  double bottom = 0;
  // Entry k is the top of unit k and so the bottom of unit k − 1. The bottom of the last unit has
  // no entry.
  std::vector<double> level;
  std::vector<char> present;
  // One entry fewer than level: the last unit has no lower boundary and hence no thickness.
  std::vector<double> thickness;
};

std::optional<Column> Hole_Column(const HoleModel& hole, const HoleLog& log, const std::vector<int>& units,
                                  std::size_t unit_count) {
  std::vector<std::size_t> taken;
  for (std::size_t i = 0; i < units.size(); ++i)
    if (units[i] >= 0) taken.push_back(i);
  if (taken.empty()) return std::nullopt;
  Column c{hole.distance,
           hole.Bottom(),
           std::vector<double>(unit_count, kUnknown),
           std::vector<char>(unit_count, 0),
           {}};
  c.level[0] = hole.collar - log.intervals[taken.front()].top;
  const int deepest = units[taken.back()];
  std::size_t next = 0;
  // A unit the hole lacks takes the top of the next deeper one it holds, which gives it zero
  // thickness. With the collar at 100 and units 0 and 2 starting at depths 0 and 4, levels 1 and 2
  // are both 96. The inner loop ends because the last interval taken belongs to the deepest unit.
  for (int k = 1; k <= deepest; ++k) {
    while (units[taken[next]] < k) ++next;
    c.level[k] = hole.collar - log.intervals[taken[next]].top;
  }
  for (std::size_t i : taken) c.present[units[i]] = 1;
  for (std::size_t u = deepest; u < unit_count; ++u) c.present[u] = 1;
  return c;
}

// A boundary a hole did not reach continues from the nearest holes on either side that did, and
// stays below the hole's bottom; then no boundary may rise above the one over it.
void Fill_Unreached(std::vector<Column>& columns, std::size_t unit_count) {
  for (std::size_t k = 1; k < unit_count; ++k) {
    // Neighbours are sought in this copy, so that a level filled in for one hole never serves as a
    // measured one for the next.
    std::vector<double> known(columns.size());
    for (std::size_t h = 0; h < columns.size(); ++h) known[h] = columns[h].level[k];
    for (std::size_t h = 0; h < columns.size(); ++h) {
      if (!std::isnan(known[h])) continue;
      int left = static_cast<int>(h) - 1, right = static_cast<int>(h) + 1;
      while (left >= 0 && std::isnan(known[left])) --left;
      while (right < static_cast<int>(columns.size()) && std::isnan(known[right])) ++right;
      double value = columns[h].bottom;
      const bool has_left = left >= 0, has_right = right < static_cast<int>(columns.size());
      if (has_left && has_right) {
        const double span = columns[right].distance - columns[left].distance;
        // Holes at 0 and 100 with levels 90 and 80 give a hole at 30 the fraction 0.3 and the
        // level 87; if its bottom is at 85, the level becomes 85. Two holes at one distance would
        // divide by zero, hence the midpoint.
        const double s = span > 0 ? (columns[h].distance - columns[left].distance) / span : 0.5;
        value = known[left] + s * (known[right] - known[left]);
      } else if (has_left || has_right) {
        value = known[has_left ? left : right];
      }
      columns[h].level[k] = std::min(value, columns[h].bottom);
    }
  }
  for (Column& c : columns) {
    // Runs top down so that each level is held against one already corrected. The thicknesses
    // taken next are then never negative.
    for (std::size_t k = 1; k < unit_count; ++k) c.level[k] = std::min(c.level[k], c.level[k - 1]);
    for (std::size_t u = 0; u + 1 < unit_count; ++u) c.thickness.push_back(c.level[u] - c.level[u + 1]);
  }
}

// The boundaries 1 .. units − 1 at fraction s of the way from a to b.
std::vector<double> Boundaries_Between(const Column& a, const Column& b, double s, double pinch) {
  double level = a.level[0] + s * (b.level[0] - a.level[0]);
  std::vector<double> boundaries;
  for (std::size_t u = 0; u < a.thickness.size(); ++u) {
    double t = 0;
    if (a.present[u] && b.present[u]) {
      t = a.thickness[u] + s * (b.thickness[u] - a.thickness[u]);
    } else if (a.present[u]) {
      // With pinch 0.5 a thickness of 4 is 2 at s = 0.25 and 0 from s = 0.5 on.
      t = a.thickness[u] * std::max(0.0, 1 - s / pinch);
    } else if (b.present[u]) {
      t = b.thickness[u] * std::max(0.0, 1 - (1 - s) / pinch);
    }
    level -= t;
    boundaries.push_back(level);
  }
  return boundaries;
}

// The fractions of the way from a to b where a unit pinches out.
std::vector<double> Pinch_Points(const Column& a, const Column& b, double pinch) {
  bool only_a = false, only_b = false;
  for (std::size_t u = 0; u < a.thickness.size(); ++u) {
    only_a = only_a || (a.present[u] && !b.present[u]);
    only_b = only_b || (b.present[u] && !a.present[u]);
  }
  std::vector<double> points;
  if (only_a && pinch < 1) points.push_back(pinch);
  if (only_b && pinch < 1) points.push_back(1 - pinch);
  // A pinch of 0.7 gives 0.7 and 0.3, which must be put in order for the stations to run left to
  // right. At 0.5 both points coincide and one is dropped.
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

void Add_Station(std::vector<Line>& lines, double distance, const std::vector<double>& boundaries) {
  for (std::size_t k = 0; k < lines.size(); ++k) lines[k].push_back({distance, boundaries[k]});
}

}  // namespace

std::vector<Line> Build_Unit_Boundaries(const GroundModel& model, LogKind kind, const UnitOrder& order,
                                        double pinch_fraction) {
  const std::size_t unit_count = order.units.size();
  if (unit_count < 2) return {};
  std::vector<Column> columns;
  for (std::size_t h = 0; h < model.holes.size(); ++h) {
    const auto& log = Log_Of(model.holes[h], kind);
    if (!log || h >= order.interval_units.size()) continue;
    if (auto c = Hole_Column(model.holes[h], *log, order.interval_units[h], unit_count))
      columns.push_back(std::move(*c));
  }
  std::vector<Line> lines(unit_count - 1);
  if (columns.empty()) return lines;
  Fill_Unreached(columns, unit_count);
  // A column paired with itself at fraction 0 gives back the hole's own boundaries.
  const auto at_hole = [&](const Column& c) { return Boundaries_Between(c, c, 0, pinch_fraction); };
  if (model.start < columns.front().distance) Add_Station(lines, model.start, at_hole(columns.front()));
  for (std::size_t h = 0; h < columns.size(); ++h) {
    Add_Station(lines, columns[h].distance, at_hole(columns[h]));
    if (h + 1 == columns.size()) break;
    const Column& a = columns[h];
    const Column& b = columns[h + 1];
    // Holes at the same distance leave a vertical step between their two stations, with no room
    // for a pinch-out.
    if (b.distance <= a.distance) continue;
    for (double s : Pinch_Points(a, b, pinch_fraction))
      Add_Station(lines, a.distance + s * (b.distance - a.distance),
                  Boundaries_Between(a, b, s, pinch_fraction));
  }
  if (model.end > columns.back().distance) Add_Station(lines, model.end, at_hole(columns.back()));
  for (Line& line : lines) line = Clip_Below(line, model.terrain);
  return lines;
}

}  // namespace vever::interpret
