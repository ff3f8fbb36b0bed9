/*
 * Turns distances and elevations of a profile into drawing coordinates. The unchecked formulas
 * work on any profile state passed in; the checked forms feed them the context's profile and pass
 * the result through Finite_Coordinate.
 */
#include "draw/profile_coordinates.h"

#include "base/numbers.h"
#include "draw/plain_entities.h"

namespace vever::draw {

double Distance_To_X(const context::ProfileState& profile, double x0, double distance) {
  return x0 + distance / profile.h_scale;
}

double Elevation_To_Y(const context::ProfileState& profile, double y0, double elevation) {
  // With bottom 100, v_scale 0.5 and y0 10, elevation 110 gives 10 + 10 / 0.5 = 30.
  return y0 + (elevation - profile.bottom) / profile.v_scale;
}

double Distance_X(const context::Context& ctx, double x0, double distance) {
  return Finite_Coordinate(Distance_To_X(ctx.profile, x0, distance));
}

double Elevation_Y(const context::Context& ctx, double y0, double elevation) {
  return Finite_Coordinate(Elevation_To_Y(ctx.profile, y0, elevation));
}

double Bottom_Elevation(const context::Context& ctx) { return ctx.profile.bottom; }

double Top_Elevation(const context::Context& ctx) { return base::Lenient_Number(ctx.pm_lines[8]); }

double Top_Edge_Y(const context::Context& ctx, double y0) { return Elevation_Y(ctx, y0, Top_Elevation(ctx)); }

}  // namespace vever::draw
