#pragma once
// Where a hole stands on the drawing: its axis and the height of a depth in it.
#include <optional>

#include "context/context.h"

namespace vever::borehole {

struct HoleCoordinates {
  double x = 0;                    // axis of the column
  double top_elevation = 0;        // hole top, m
  double depth = 0;                // hole depth, m
  double origin_y = 0;
  double bottom = 0;               // elevation drawn at origin_y (line 9 of the .PM file)
  double v_scale = 1;

  // Height of depth d (m below the hole top).
  double Y(double d) const { return origin_y + (top_elevation - d - bottom) / v_scale; }
  double Y_Top() const { return Y(0); }
  double Y_Bottom() const { return Y(depth); }
};

// nullopt when the hole cannot be placed: an index outside the data set, a hole without a
// header (.ZK), or a profile without a usable vertical scale. Nothing is drawn for such a hole.
std::optional<HoleCoordinates> Find_Hole_Coordinates(const context::Context& ctx, double x0, double y0,
                                                     int hole);

}  // namespace vever::borehole
