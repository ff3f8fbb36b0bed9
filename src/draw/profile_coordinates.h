#pragma once
// Where the profile's distances and elevations are drawn. The origin (x0, y0) is distance 0 at the
// profile's bottom elevation; a drawing unit is h_scale m along the profile and v_scale m up.
#include "context/context.h"

namespace vever::draw {

// The mapping itself, plain arithmetic: a profile without a usable scale gives an infinity or NaN.
double Distance_To_X(const context::ProfileState& profile, double x0, double distance);
double Elevation_To_Y(const context::ProfileState& profile, double y0, double elevation);

// The same for the profile of ctx, checked: throws when the result is not finite, so the step
// that needs the coordinate fails instead.
double Distance_X(const context::Context& ctx, double x0, double distance);
double Elevation_Y(const context::Context& ctx, double y0, double elevation);

// Elevations of the profile's lower limit (from the last valid profile state) and upper limit
// (line 8 of the .PM file); y of the profile's top edge, checked.
double Bottom_Elevation(const context::Context& ctx);
double Top_Elevation(const context::Context& ctx);
double Top_Edge_Y(const context::Context& ctx, double y0);

}  // namespace vever::draw
