#pragma once
#include "context/context.h"

namespace vever::borehole {

// The weathering zones of a hole (.-g) as coloured bands with their one-character label right of
// the axis; overburden is not drawn in the column.
void Draw_Weathering(context::Context& ctx, double x0, double y0, int hole);

// 15 degrees as the existing drawings compute it, with 3.14 for pi.
constexpr double kWeatheringOblique = 15 * 3.14 / 180;

}  // namespace vever::borehole
