#pragma once
// Cone penetration curves of a CPT hole (type "6") beside its column, and their double scale
// bar in the explanation bar.
#include <vector>

#include "context/context.h"

namespace vever::profile {

// Passes over holes that are not CPT holes, and holes whose scale is 0 or not a number.
void Draw_Cpt_Curves(context::Context& ctx, double x, double y, int hole);

// x1 = origin_x + 1; top: the row's top from Get_Cpt_Row_Offset; width: the scale length in
// drawing units; s = 100 / c.
void Draw_Cpt_Scale_Bar(context::Context& ctx, double x1, double y, double top, double width, double s,
                        int hole);

// Top height of the scale-bar row below origin_y (negative): the row under the borehole rows of
// the explanation bar; 0 when "静力触探" is cleared.
double Get_Cpt_Row_Offset(const context::Context& ctx);

// The scale length for a list of curve widths: 10 below 10, else the next multiple of 10
// (below 100) or of 100 above the largest value.
double Round_Up_Maximum(const std::vector<double>& values);

}  // namespace vever::profile
