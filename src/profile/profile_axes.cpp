/*
 * Draws the vertical frame of a profile: a ruler with labels on each side and a caption block
 * outside each ruler. Heights are in drawing units, and one unit stands for v_scale of elevation,
 * which is how the labels and the captions' mid-height are worked out. Each outline, stretch,
 * label and caption is a guarded step of its own. The profile state must be filled in before any
 * of this is called.
 */
#include "profile/profile_axes.h"

#include <algorithm>
#include <string>

#include "base/numbers.h"
#include "context/guarded_step.h"
#include "draw/drawing_layers.h"
#include "draw/plain_entities.h"
#include "draw/profile_coordinates.h"
#include "profile/profile_geometry.h"

namespace vever::profile {

void Draw_Profile_Axes(context::Context& ctx, double x, double y) {
  const draw::KindLayerScope on_layer(ctx, draw::LayerKind::Ruler);
  const context::ProfileState& p = ctx.profile;
  Draw_Elevation_Ruler(ctx, {x, y, x, y + p.plot_height}, kLeftRuler);
  // A ruler extends 1 unit to the left of the x it is given, so the extra 1 puts the right ruler
  // just outside the plot: with x 0 and plot_length 200 it covers 200 to 201.
  double xr = x + p.plot_length + 1;
  Draw_Elevation_Ruler(ctx, {xr, y, xr, y + p.plot_height}, kRightRuler);
}

namespace {

void Draw_Ruler_Stretches(context::Context& ctx, double xr, long long whole_height) {
  const context::ProfileState& p = ctx.profile;
  // Filled stretches of 10 alternate with gaps of 10. A height of 45 gives 0-10, 20-30 and 40-45,
  // the last one cut short by the min below.
  for (long long i = 0; i <= whole_height; i += 20) {
    context::Run_Step(ctx, "Draw_Elevation_Ruler: stretch", [&] {
      double lower = p.origin_y + static_cast<double>(i);
      double upper = std::min(lower + 10, p.origin_y + p.plot_height);
      draw::Add_Polyline_Or_Throw(ctx, {xr - 0.5, lower, xr - 0.5, upper}).SetWidth(0, 1, 1);
    });
  }
}

}  // namespace

void Draw_Elevation_Ruler(context::Context& ctx, const std::array<double, 4>& points, int side) {
  const double xr = points[0], yb = points[1], yt = points[3];
  context::Run_Step(ctx, "Draw_Elevation_Ruler: outline", [&] {
    draw::Add_Polyline_Or_Throw(ctx, {xr, yb, xr, yt, xr - 1, yt, xr - 1, yb, xr, yb});
  });
  // An undrawable height ends the ruler here, before any stretch or label. Both of those start
  // from the profile's origin_y, so the bottom end passed in points has to be that same y.
  std::optional<long long> whole_height = Loop_Extent(ctx, ctx.profile.plot_height, "Draw_Elevation_Ruler");
  if (!whole_height) return;
  Draw_Ruler_Stretches(ctx, xr, *whole_height);
  const double label_x = side == kLeftRuler ? xr - 2 : xr + 2;
  for (long long i = 0; i <= *whole_height; i += 50) {
    Write_Elevation_Label(ctx, {label_x, ctx.profile.origin_y + static_cast<double>(i)}, i, side);
  }
}

void Write_Elevation_Label(context::Context& ctx, cadhost::Point point, long long offset, int side) {
  context::Run_Step(ctx, "Write_Elevation_Label", [&] {
    // With a bottom elevation of 100 and a v_scale of 0.5, the label at offset 50 reads 125.
    double elevation = draw::Bottom_Elevation(ctx) + static_cast<double>(offset) * ctx.profile.v_scale;
    draw::Finite_Coordinate(point.x);
    draw::Finite_Coordinate(point.y);
    cadhost::TextObject label = draw::Model_Space(ctx).AddText(base::Format_General(elevation), point, 2.5);
    label.StyleName("FST");
    if (side == kLeftRuler) {
      // Right-aligned so the text ends 1 unit clear of the left ruler.
      label.HorizontalAlignment(2);
      // AutoCAD places text that is not left-aligned by its alignment point, so the point is given
      // again after the alignment is set.
      label.TextAlignmentPoint(point);
    } else {
      label.HorizontalAlignment(0);
    }
    label.ScaleFactor(0.8);
  });
}

const char* Caption_Block_File(int combo_index) {
  switch (combo_index) {
    case 1:
      return "KR_GC_W.dwg";
    case 2:
      return "KR_GC_Z.dwg";
    case 3:
      return "KR_GC_H.dwg";
    default:
      return "KR_GC_G.dwg";
  }
}

void Insert_Elevation_Captions(context::Context& ctx, double x, double y) {
  const std::string path = ctx.Tq_Path() + Caption_Block_File(ctx.controls.List_Index("Combo3"));
  const draw::KindLayerScope on_layer(ctx, draw::LayerKind::Ruler);
  auto insert_at = [&](double cx) {
    context::Run_Step(
        ctx, "Insert_Elevation_Captions",
        [&] {
          // The elevation range divided by v_scale is the height in drawing units: 100 to 300 at a
          // v_scale of 2 is 100 units, so the caption goes 50 above y.
          double half = (draw::Top_Elevation(ctx) - draw::Bottom_Elevation(ctx)) / ctx.profile.v_scale / 2;
          cadhost::Point at{draw::Finite_Coordinate(cx), draw::Finite_Coordinate(y + half)};
          draw::Model_Space(ctx).InsertBlock(at, path, 1, 1, 1, 0);
        },
        path);
  };
  insert_at(x - 16);
  insert_at(x + ctx.profile.plot_length + 16);
}

}  // namespace vever::profile
