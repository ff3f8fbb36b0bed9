#pragma once
#include "context/context.h"

namespace vever::borehole {

// Depth and elevation of every lithology boundary (.-c), beside the column on the layer
// "孔深高程": 5.50-94.50.
void Draw_Depth_Labels(context::Context& ctx, double x0, double y0, int hole);

}  // namespace vever::borehole
