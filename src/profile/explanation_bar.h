#pragma once
// The explanation bar under the profile: base line, ticks, distance or chainage labels, and the
// framed borehole rows (spacing, name, collar elevation, depth, chainage, geological sections).
#include <string>

#include "context/context.h"

namespace vever::profile {

void Draw_Explanation_Bar(context::Context& ctx, double x, double y);
void Write_Distance_Labels(context::Context& ctx, double x, double y, long long last);
void Write_Chainage_Labels(context::Context& ctx, double x, double y, long long last, int step);

// One framed row: top is its upper edge relative to y.
void Draw_Bar_Row(context::Context& ctx, double x, double y, double top, double height,
                  const std::string& title);

// Loads the borehole data set and draws rows 1 to 4, or 1 to 6 with Check1(4).
void Draw_Borehole_Rows(context::Context& ctx);
void Draw_Spacing_Row(context::Context& ctx, double x, double y, double top);
void Write_Borehole_Row_Texts(context::Context& ctx, double x, double y, int row_count);

// Chainage in metres of a position `units` right of the origin.
double Chainage_At(const context::Context& ctx, double units);

}  // namespace vever::profile
