/*
 * Draws the frame of a hole as one open polyline, from the hole top down, across the bottom and up
 * again.
 */
#include "borehole/hole_column.h"

#include "draw/guarded_entities.h"
#include "draw/hole_coordinates.h"

namespace vever::borehole {

void Draw_Hole_Column(context::Context& ctx, double x0, double y0, int hole) {
  const auto at = draw::Find_Hole_Coordinates(ctx, x0, y0, hole);
  if (!at) return;
  const double top = at->Y_Top();
  const double bottom = at->Y_Bottom();
  draw::PolylineLook look;
  // Four vertices make three segments, and each needs its own width entry.
  look.widths = {{0, 0.2, 0.2}, {1, 0.2, 0.2}, {2, 0.2, 0.2}};
  draw::Add_Polyline(ctx, "hole column",
                     {{at->x - 2, top}, {at->x - 2, bottom}, {at->x + 2, bottom}, {at->x + 2, top}}, look);
}

}  // namespace vever::borehole
