#pragma once
// The excavation line and the markers drawn from the profile's sibling files: crossing profiles
// (.-j), direction arrows with bearings (.-g) and reservoir levels (.-xw).
#include <optional>
#include <string>
#include <vector>

#include "context/context.h"

namespace vever::profile {

// The check box that draws each reservoir level as water between the banks of terrain line 0.
inline constexpr const char* kLevelsOnGroundBox = "chk_pb(1)";

// x, y is the profile origin for each.
void Draw_Excavation_Line(context::Context& ctx, double x, double y);
void Draw_Intersecting_Profiles(context::Context& ctx, double x, double y);
void Draw_Profile_Direction(context::Context& ctx, double x, double y);
void Draw_Reservoir_Levels(context::Context& ctx, double x, double y);

// The quadrant bearing of an azimuth in degrees: 45 gives N45°E, 135.5 gives S44.5°E, 200 gives
// S20°W, 300 gives N60°W, and 0, 90, 180, 270 give N, E, S, W; the angle keeps the decimals the
// azimuth was written with. A text that is no number gives "N" + text + "°"; an azimuth below 0
// or from 360 on gives "".
std::string Format_Bearing(const std::string& azimuth);

struct ReservoirKind {
  double offset = 0;   // units right of the profile origin
  std::string suffix;  // appended to the elevation text
};
ReservoirKind Reservoir_Kind(const std::string& kind);

// Where a level of height `level` stands as water over the ground (drawing coordinates, in
// distance order): from the deepest point of the ground outwards to the nearest place on either
// side where the ground reaches the level, or to `start`/`end` where it never does. nullopt when
// the ground is nowhere below the level.
struct WaterSpan {
  double left = 0;
  double right = 0;
};
std::optional<WaterSpan> Find_Water_Span(const std::vector<cadhost::Point>& ground, double level,
                                         double start, double end);

// 10 degrees, with pi taken as 3.14 as the existing drawings have it.
constexpr double kBearingOblique = 10 * 3.14 / 180;

}  // namespace vever::profile
