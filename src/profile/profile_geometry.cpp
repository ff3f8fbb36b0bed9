#include "profile/profile_geometry.h"

#include <cmath>
#include <stdexcept>

#include "base/numbers.h"
#include "draw/plain_entities.h"

namespace vever::profile {

namespace {
// Ten metres of paper: far beyond any sheet, well below what could stall a loop.
constexpr double kLargestExtent = 1e7;
}  // namespace

double Bottom_Elevation(const context::Context& ctx) { return base::Lenient_Number(ctx.pm_lines[9]); }

double Top_Elevation(const context::Context& ctx) { return base::Lenient_Number(ctx.pm_lines[8]); }

double Distance_X(const context::Context& ctx, double x0, double distance) {
  return draw::Finite_Coordinate(x0 + distance / ctx.profile.h_scale);
}

double Elevation_Y(const context::Context& ctx, double y0, double elevation) {
  return draw::Finite_Coordinate(y0 + (elevation - Bottom_Elevation(ctx)) / ctx.profile.v_scale);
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

double Required_Number(const std::string& text, const char* what) {
  std::optional<double> value = base::Strict_Number(text);
  if (!value || !std::isfinite(*value)) {
    throw std::runtime_error(std::string(what) + " is not a number: \"" + text + "\"");
  }
  return *value;
}

}  // namespace vever::profile
