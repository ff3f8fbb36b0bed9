/*
 * Turns the readings of a cone penetration hole into two curves beside its column and one double
 * scale bar. Draw_Cpt_Curves checks the hole, its scale c and the vertical scale, then has
 * Draw_Curve draw the resistance at 100 / c and the friction at 10 / c drawing units per unit of
 * reading. The curve widths come back so that Round_Up_Maximum can size one bar for both.
 * Draw_Cpt_Scale_Bar divides by the same factors to label its ticks, so a factor changed in one
 * place must change in the other.
 */
#include "profile/cpt_curves.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numbers.h"
#include "cadhost/session.h"
#include "context/guarded_step.h"
#include "data/borehole_set.h"
#include "data/record_readers.h"
#include "draw/drawing_layers.h"
#include "draw/guarded_entities.h"
#include "draw/hole_coordinates.h"
#include "draw/plain_entities.h"
#include "profile/explanation_bar.h"
#include "profile/profile_geometry.h"

namespace vever::profile {

namespace {

// Longer bars come only from mistyped readings; they are cut so the tick loop stays bounded.
constexpr double kLongestScaleBar = 10000;

// An index outside the list reads as 0: a hole without a scale entry ends in the diagnostic for a
// missing scale, and a bar for a hole without a position entry starts at x1 itself.
double Number_At(const std::vector<std::string>& values, int hole) {
  if (hole < 0 || hole >= static_cast<int>(values.size())) return 0;
  return base::Lenient_Number(values[hole]);
}

cadhost::PolylineObject Add_Line(context::Context& ctx, cadhost::Point a, cadhost::Point b) {
  return draw::Add_Polyline_Or_Throw(ctx, {a.x, a.y, b.x, b.y});
}

struct CurvePass {
  const char* extension;
  double factor;  // drawing units per unit of the reading
  bool friction;
};

// One curve from its file, its readings by depth; returns their widths (starting with 0).
std::vector<double> Draw_Curve(context::Context& ctx, const draw::HoleCoordinates& at, int hole,
                               const CurvePass& pass) {
  // The leading 0 stands for the curve's zero line. Without a file it is the sole entry, which
  // Round_Up_Maximum turns into 10.
  std::vector<double> widths{0};
  const std::string file = data::Hole_File(ctx, hole, pass.extension);
  const auto lines = data::Read_Field_Lines(file);
  if (!lines) return widths;
  // The zero line has the same offset of 1 as the x + 1 passed to the scale bar, so widths on the
  // curve can be read off the bar.
  const double left = at.x + 1;
  std::vector<double> xy;
  for (const data::FieldLine& line : *lines) {
    if (line.field1.empty() || line.field2.empty()) continue;
    const double width = base::Lenient_Number(line.field2) * pass.factor;
    // With c = 50 the resistance factor is 2, so a reading of 15 puts its point 30 units right of
    // the zero line.
    xy.push_back(left + width);
    xy.push_back(at.Y(base::Lenient_Number(line.field1)));
    widths.push_back(width);
  }
  // Declared outside the step because the later steps style the same object. The widths are
  // returned even when the line could not be added, so the bar still gets its length.
  cadhost::PolylineObject curve;
  const bool added = context::Run_Step(
      ctx, "cone penetration curve", [&] { curve = draw::Add_Polyline_Or_Throw(ctx, xy); }, file);
  cadhost::Load_Linetype(ctx.session, "DASHED", "acad.lin");
  if (!added) return widths;
  if (!pass.friction) {
    context::Run_Step(
        ctx, "cone penetration curve", [&] { curve.color(1); }, file);
    return widths;
  }
  context::Run_Step(
      ctx, "cone penetration curve", [&] { curve.color(3); }, file);
  context::Run_Step(
      ctx, "cone penetration curve", [&] { curve.Linetype("DASHED"); }, file);
  context::Run_Step(
      ctx, "cone penetration curve", [&] { curve.LinetypeScale(0.5); }, file);
  return widths;
}

void Add_Scale_Text(context::Context& ctx, const std::string& text, cadhost::Point at, bool centred) {
  draw::TextLook look;
  look.width_factor = 0.85;
  if (centred) look.alignment = 1;
  look.layer = draw::Layer_For(ctx, draw::LayerKind::BoreholeText);
  draw::Add_Text(ctx, "cone penetration scale text", text, at, 2, look);
}

// A reading rounded to one decimal, written without trailing zeros (2.0 as 2).
std::string Scale_Reading(double value) {
  // Adding 0.0 turns a negative zero into plain zero, which keeps "-0" off the bar.
  return base::Format_General(base::Round_Half_Away(value, 1) + 0.0);
}

}  // namespace

double Round_Up_Maximum(const std::vector<double>& values) {
  if (values.empty()) return 10;
  const double m = *std::max_element(values.begin(), values.end());
  // The negated test also sends NaN to 10.
  if (!(m >= 10)) return 10;
  // Floor plus one moves on even from an exact multiple: 30 gives 40, 95 gives 100 and 100 gives
  // 200.
  if (m < 100) return (std::floor(m / 10) + 1) * 10;
  return (std::floor(m / 100) + 1) * 100;
}

double Get_Cpt_Row_Offset(const context::Context& ctx) { return Explanation_Bar_Rows(ctx.controls).cpt_top; }

void Draw_Cpt_Curves(context::Context& ctx, double x, double y, int hole) {
  const auto& set = ctx.boreholes;
  if (hole < 0 || hole >= static_cast<int>(set.hole_type.size()) || set.hole_type[hole] != "6") return;
  // Without a scale there is no factor for the curves and no scale bar.
  const double c = Number_At(set.hole_cpt_info, hole);
  const double v_scale = ctx.profile.v_scale;
  if (c == 0 || !std::isfinite(c)) {
    ctx.Record_Diagnostic("cone penetration curves", "the hole's cone penetration scale is 0 or missing",
                          data::Hole_File(ctx, hole, ".ZK"));
    return;
  }
  if (v_scale == 0 || !std::isfinite(v_scale)) {
    ctx.Record_Diagnostic("cone penetration curves", "the profile has no vertical scale");
    return;
  }
  // These values stay when the hole has no coordinates, so the bar is still drawn: the width comes
  // out as 10 and Draw_Cpt_Scale_Bar raises it to 40.
  std::vector<double> resistance{0}, friction{0};
  if (const auto at = draw::Find_Hole_Coordinates(ctx, x, y, hole)) {
    resistance = Draw_Curve(ctx, *at, hole, {".-j", 100 / c, false});
    friction = Draw_Curve(ctx, *at, hole, {".-j1", 10 / c, true});
  } else {
    ctx.Record_Diagnostic("cone penetration curves", "the hole has no position or top elevation",
                          data::Hole_File(ctx, hole, ".ZK"));
  }
  const double width = std::max(Round_Up_Maximum(resistance), Round_Up_Maximum(friction));
  const double s = 100 / c;
  if (s != 0) Draw_Cpt_Scale_Bar(ctx, x + 1, y, Get_Cpt_Row_Offset(ctx), width, s, hole);
}

void Draw_Cpt_Scale_Bar(context::Context& ctx, double x1, double y, double top, double width, double s,
                        int hole) {
  if (s == 0 || !std::isfinite(s)) return;
  // NaN fails this comparison too and becomes 40, so the tick loop below has a finite end.
  if (!(width >= 40)) width = 40;
  if (width > kLongestScaleBar) {
    ctx.Record_Diagnostic("cone penetration scale bar", "scale length cut to 10000 units");
    width = kLongestScaleBar;
  }
  const double b = x1 + Number_At(ctx.boreholes.hole_x, hole);
  // With y = 0 and top = -30 the axis lies at -34, the upper figures stand on -33.5 and the lower
  // ones on -37.5, all inside the row from -30 to -38.
  const double axis = y + top - 4;
  const double upper = y + top - 3.5;
  const double lower = y + top - 7.5;
  context::Run_Step(ctx, "cone penetration scale axis", [&] { Add_Line(ctx, {b, axis}, {b + width, axis}); });
  context::Run_Step(ctx, "cone penetration scale key", [&] {
    Add_Line(ctx, {b, y + top - 0.5}, {b + 10, y + top - 0.5}).color(1);
  });
  cadhost::PolylineObject friction_key;
  if (context::Run_Step(ctx, "cone penetration scale key", [&] {
        friction_key = Add_Line(ctx, {b, lower}, {b + 10, lower});
      })) {
    cadhost::Load_Linetype(ctx.session, "DASHED", "acad.lin");
    context::Run_Step(ctx, "cone penetration scale key", [&] { friction_key.color(3); });
    context::Run_Step(ctx, "cone penetration scale key", [&] { friction_key.Linetype("DASHED"); });
  }
  double v = 0;
  double last_tick = 0;
  // Each position is computed from the tick number instead of being added up, so no rounding error
  // builds up along the bar.
  for (int tick = 0; v <= width; v = 10.0 * ++tick) {
    context::Run_Step(ctx, "cone penetration scale tick", [&] {
      Add_Line(ctx, {b + v, axis + 0.5}, {b + v, axis - 0.5});
    });
    // With s = 2 the tick at 20 units reads 10 for resistance and 100 for friction, whose curve is
    // drawn at a tenth of the factor.
    Add_Scale_Text(ctx, Scale_Reading(v / s), {b + v, upper}, true);
    Add_Scale_Text(ctx, Scale_Reading(v * 10 / s), {b + v, lower}, true);
    last_tick = v;
  }
  Add_Scale_Text(ctx, "端阻(MPa)", {b + last_tick + 3, upper}, false);
  Add_Scale_Text(ctx, "侧阻(kPa)", {b + last_tick + 3, lower}, false);
}

}  // namespace vever::profile
