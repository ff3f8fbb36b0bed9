#pragma once
// The lithology layers of a hole (its .-c file): colours and hatches in the column, and the
// bands that carry the first and last hole's strata to the ends of the profile.
#include "context/context.h"

namespace vever::borehole {

void Draw_Litho_Colors(context::Context& ctx, double x0, double y0, int hole);
void Draw_Litho_Hatch(context::Context& ctx, double x0, double y0, int hole);
// first: towards the left end of the profile; otherwise towards the right end.
void Draw_Edge_Fill(context::Context& ctx, double x0, double y0, int hole, bool first);

}  // namespace vever::borehole
