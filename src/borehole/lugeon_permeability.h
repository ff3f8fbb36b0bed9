#pragma once
// Water pressure tests (.-m, Lugeon values) and permeability coefficients (.-n) in a strip
// 10 units wide right of the hole's axis.
#include "context/context.h"

namespace vever::borehole {

// complex: upright range and value texts with dimension arrows, alternating between two columns;
// otherwise the value alone, centred in the strip.
void Draw_Lugeon(context::Context& ctx, double x0, double y0, int hole, bool complex);
void Draw_Permeability(context::Context& ctx, double x0, double y0, int hole);

}  // namespace vever::borehole
