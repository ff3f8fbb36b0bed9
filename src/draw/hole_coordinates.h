#pragma once
// Where a hole stands on the drawing: its axis and the height of a depth in it.
#include <optional>

#include "context/context.h"

namespace vever::draw {

struct HoleCoordinates {
  double x = 0;              // axis of the column
  double top_elevation = 0;  // hole top, m
  double depth = 0;          // hole depth, m
  double origin_y = 0;
  context::ProfileState profile;  // its bottom elevation is drawn at origin_y

  // Height of depth d (m below the hole top).
  double Y(double d) const;
  double Y_Top() const { return Y(0); }
  double Y_Bottom() const { return Y(depth); }
};

// nullopt when the hole cannot be placed: an index outside the data set, a hole without a
// header (.ZK), or a profile without a usable vertical scale. Nothing is drawn for such a hole.
std::optional<HoleCoordinates> Find_Hole_Coordinates(const context::Context& ctx, double x0, double y0,
                                                     int hole);

}  // namespace vever::draw
