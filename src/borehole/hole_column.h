#pragma once
#include "context/context.h"

namespace vever::borehole {

// The two sides and the bottom of the column, X - 2 to X + 2; the top stays open.
void Draw_Hole_Column(context::Context& ctx, double x0, double y0, int hole);

}  // namespace vever::borehole
