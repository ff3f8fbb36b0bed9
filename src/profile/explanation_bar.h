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

// Loads the borehole data set and draws rows 1 to 4, or 1 to 6 with Check1(4), and the framed
// scale-bar row "静力触探" with Check1(3).
void Draw_Borehole_Rows(context::Context& ctx);
void Draw_Spacing_Row(context::Context& ctx, double x, double y, double top);
void Write_Borehole_Row_Texts(context::Context& ctx, double x, double y, int row_count);

// The rows under the base line, heights relative to origin_y: the borehole rows from -10 down,
// 5 each, and the cone-penetration scale row (8 high, with Check1(3)) below them, so the scale
// bars of CPT holes never run across the hole names and elevations.
struct BarRows {
  int borehole_rows = 4;
  double cpt_top = 0;   // 0 when there is no scale-bar row
  double bottom = -30;  // lower edge of the lowest row
};
inline constexpr double kBarLeft = -23;  // left edge of the rows' title cells, relative to origin_x
inline constexpr double kCptRowHeight = 8;
BarRows Explanation_Bar_Rows(const context::ControlState& controls);

// Chainage in metres of a position `units` right of the origin.
double Chainage_At(const context::Context& ctx, double units);

}  // namespace vever::profile
