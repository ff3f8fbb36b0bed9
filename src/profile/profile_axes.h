#pragma once
// The vertical frame of a profile: an elevation ruler on each side with its labels, and the
// elevation-system caption block beside each ruler.
#include <array>

#include "cadhost/model/drawing.h"
#include "context/context.h"

namespace vever::profile {

enum RulerSide { kLeftRuler = 0, kRightRuler = 1 };

// Both rulers; x, y is the profile origin.
void Draw_Profile_Axes(context::Context& ctx, double x, double y);

// One ruler: points are x, y of its bottom end and x, y of its top end; its right edge is that x.
void Draw_Elevation_Ruler(context::Context& ctx, const std::array<double, 4>& points, int side);

// The elevation `offset` units above the bottom, written beside the ruler.
void Write_Elevation_Label(context::Context& ctx, cadhost::Point point, long long offset, int side);

// The caption block chosen in Combo3, 16 units outside each ruler at half its height.
void Insert_Elevation_Captions(context::Context& ctx, double x, double y);

// Block file of a Combo3 selection (-1 for none).
const char* Caption_Block_File(int combo_index);

}  // namespace vever::profile
