#pragma once
// The geometry of the interpretation between the holes, in drawing coordinates: which stretches of
// a boundary the holes show and which are inferred, the areas between boundaries put in order, and
// the place in an area where its label has most room. Plain arithmetic, no drawing.
#include <optional>
#include <vector>

#include "cadhost/model/drawing.h"

namespace vever::profile {

using cadhost::Point;

// The points of a line by x (a stable sort: an edited file may be out of order).
std::vector<Point> Sorted_By_X(std::vector<Point> line);

// y of a line sorted by x, linear between its points and level beyond its ends; line not empty.
double Y_At(const std::vector<Point>& line, double x);

// A hole as a boundary sees it: its axis and the y of its bottom.
struct HoleReach {
  double x = 0;
  double bottom_y = 0;
};

struct BoundaryStretch {
  std::vector<Point> points;
  bool inferred = false;  // a hole at either end does not reach the boundary
  bool operator==(const BoundaryStretch&) const = default;
};

// The line (sorted by x) cut at the hole axes into alternating shown and inferred stretches: the
// part between two holes is inferred when either hole ends above the line there; the part beyond
// the end holes takes the end hole's state. Without a hole along it the line is one shown stretch.
std::vector<BoundaryStretch> Split_At_Holes(const std::vector<Point>& line, std::vector<HoleReach> holes);

struct AreaFrame {
  double left = 0;
  double right = 0;
  double bottom = 0;
  double top = 0;
};

// One unit's area on a shared row of x: its upper and lower surface there, top >= bottom.
struct Band {
  std::vector<double> x;
  std::vector<double> top;
  std::vector<double> bottom;
};

// The areas of `surfaces.size()` units inside the frame: surfaces[0] is the top of the first unit
// (the terrain), surfaces[k] the bottom of unit k, the last unit reaches the frame's bottom. Each
// surface is clamped at or below the one above it and inside the frame, the crossings added as
// points, so the bands never overlap whatever order the lines are in. A missing (empty) surface
// lies on the one above it. `extra_x` are x the bands must have a point at (column edges).
std::vector<Band> Unit_Bands(const std::vector<std::vector<Point>>& surfaces, const AreaFrame& frame,
                             const std::vector<double>& extra_x);

// y of a band's surface at x, linear between the band's points.
double Band_Y(const std::vector<double>& xs, const std::vector<double>& ys, double x);

// A column the areas leave free from its top down to its bottom.
struct ColumnStrip {
  double left = 0;
  double right = 0;
  double bottom_y = 0;
};

// The closed outline of a band (first point repeated), left free where a column stands down to
// the column's bottom; empty when the band has no thickness anywhere.
std::vector<Point> Band_Outline(const Band& band, const std::vector<ColumnStrip>& strips);

struct LabelPlace {
  Point centre;
  double room = 0;  // height free above and below the label's span
};

// The centre of a label `width` wide where the band is highest over the whole span, keeping the
// span out of the keep-out x ranges (pairs left, right) while any place allows it; nullopt when
// the band has no thickness.
std::optional<LabelPlace> Widest_Place(const Band& band, double width,
                                       const std::vector<std::pair<double, double>>& keep_out);

}  // namespace vever::profile
