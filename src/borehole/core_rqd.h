#pragma once
// Bar charts of core recovery (.-e) and RQD (.-f) in a strip 5 units wide left of the axis.
#include "context/context.h"

namespace vever::borehole {

// core: core recovery, else RQD; offset moves the chart left of the axis (5 puts RQD beside
// the core recovery chart).
void Draw_Core_RQD(context::Context& ctx, double x0, double y0, int hole, bool core, double offset);

}  // namespace vever::borehole
