#pragma once
// Profile coordinates shared by the frame and the profile lines. A profile without a usable scale
// gives a zero divisor; every coordinate is checked here so that no infinity or NaN reaches the
// drawing: the step that needs it fails instead.
#include <optional>
#include <string>

#include "context/context.h"

namespace vever::profile {

// Elevations of the profile's lower and upper limit (lines 9 and 8 of the .PM file).
double Bottom_Elevation(const context::Context& ctx);
double Top_Elevation(const context::Context& ctx);

// x of a distance (m) along the profile, y of an elevation (m), y of the profile's top edge.
double Distance_X(const context::Context& ctx, double x0, double distance);
double Elevation_Y(const context::Context& ctx, double y0, double elevation);
double Top_Edge_Y(const context::Context& ctx, double y0);

// The whole part of an extent that a drawing loop walks; nullopt (with a diagnostic) when the
// extent is not finite or too large to draw, so a broken scale can never hang a command.
std::optional<long long> Loop_Extent(context::Context& ctx, double extent, const char* step);

// The whole text as a number (blanks around allowed); throws naming the text otherwise.
double Required_Number(const std::string& text, const char* what);

}  // namespace vever::profile
