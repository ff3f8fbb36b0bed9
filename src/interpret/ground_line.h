#pragma once
// Lines across a profile: "distance,elevation" points left to right.
#include <vector>

#include "data/point_file.h"

namespace vever::interpret {

using Line = std::vector<data::ProfilePoint>;

// The elevation of a line (ordered by distance, not empty) at a distance: straight between its
// points, level beyond its ends.
double Elevation_At(const Line& line, double distance);

// The points ordered by distance; points at the same distance keep their order.
Line Sorted_By_Distance(Line line);

// The line kept at or below the ground: where it rises above, it follows the ground (with the
// ground's own points and the crossings). An empty ground leaves the line as it is.
Line Clip_Below(const Line& line, const Line& ground);

}  // namespace vever::interpret
