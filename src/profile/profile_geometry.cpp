#include "profile/profile_geometry.h"

#include <cmath>
#include <stdexcept>

#include "base/numbers.h"

namespace vever::profile {

namespace {
// Ten metres of paper: far beyond any sheet, well below what could stall a loop.
constexpr double kLargestExtent = 1e7;
}  // namespace

double Bottom_Elevation(const context::Context& ctx) { return base::Lenient_Number(ctx.pm_lines[9]); }

double Top_Elevation(const context::Context& ctx) { return base::Lenient_Number(ctx.pm_lines[8]); }

double Finite_Coordinate(double value) {
  if (!std::isfinite(value)) throw std::runtime_error("the profile has no valid scale");
  return value;
}

double Distance_X(const context::Context& ctx, double x0, double distance) {
  return Finite_Coordinate(x0 + distance / ctx.profile.h_scale);
}

double Elevation_Y(const context::Context& ctx, double y0, double elevation) {
  return Finite_Coordinate(y0 + (elevation - Bottom_Elevation(ctx)) / ctx.profile.v_scale);
}

double Top_Edge_Y(const context::Context& ctx, double y0) {
  return Elevation_Y(ctx, y0, Top_Elevation(ctx));
}

std::optional<long long> Loop_Extent(context::Context& ctx, double extent, const char* step) {
  if (!std::isfinite(extent) || std::fabs(extent) > kLargestExtent) {
    ctx.Record_Diagnostic(step, "the profile extent is not drawable: " + base::Format_General(extent));
    return std::nullopt;
  }
  return static_cast<long long>(std::floor(extent));
}

cadhost::ModelSpaceObject& Model_Space(context::Context& ctx) {
  if (!ctx.session.model_space) throw cadhost::Cad_Error("no drawing is open");
  return ctx.session.model_space;
}

cadhost::PolylineObject Add_Polyline(context::Context& ctx, const std::vector<double>& xy) {
  for (double v : xy) Finite_Coordinate(v);
  return Model_Space(ctx).AddLightWeightPolyline(xy);
}

cadhost::TextObject Add_Centred_Text(context::Context& ctx, cadhost::Point point,
                                     const std::string& text, double height) {
  Finite_Coordinate(point.x);
  Finite_Coordinate(point.y);
  cadhost::TextObject item = Model_Space(ctx).AddText(text, point, height);
  item.HorizontalAlignment(1);
  item.TextAlignmentPoint(point);
  return item;
}

void Add_Label(context::Context& ctx, cadhost::Point point, const std::string& text, double height,
               double width_factor) {
  Finite_Coordinate(point.x);
  Finite_Coordinate(point.y);
  cadhost::Add_Styled_Text(ctx.session, point, text, height, width_factor, "FST");
}

double Required_Number(const std::string& text, const char* what) {
  std::optional<double> value = base::Strict_Number(text);
  if (!value || !std::isfinite(*value)) {
    throw std::runtime_error(std::string(what) + " is not a number: \"" + text + "\"");
  }
  return *value;
}

}  // namespace vever::profile
