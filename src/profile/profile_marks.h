#pragma once
// The excavation line and the markers drawn from the profile's sibling files: crossing profiles
// (.-j), direction arrows with bearings (.-g) and reservoir levels (.-xw).
#include <string>

#include "context/context.h"

namespace vever::profile {

// x, y is the profile origin for each.
void Draw_Excavation_Line(context::Context& ctx, double x, double y);
void Draw_Intersecting_Profiles(context::Context& ctx, double x, double y);
void Draw_Profile_Direction(context::Context& ctx, double x, double y);
void Draw_Reservoir_Levels(context::Context& ctx, double x, double y);

// The bearing label of an azimuth as written: 45 gives N45°E, 300 gives N300°W, 360 gives "".
std::string Format_Bearing(const std::string& azimuth);

struct ReservoirKind {
  double offset = 0;               // units right of the profile origin
  std::string suffix;              // appended to the elevation text
};
ReservoirKind Reservoir_Kind(const std::string& kind);

// 10 degrees, with pi taken as 3.14 as the existing drawings have it.
constexpr double kBearingOblique = 10 * 3.14 / 180;

}  // namespace vever::profile
