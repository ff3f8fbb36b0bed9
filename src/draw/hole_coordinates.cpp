/*
 * Works out where a hole stands on the drawing from the data set's texts and the profile's scale,
 * and refuses a hole whose entries or scale cannot be used.
 */
#include "draw/hole_coordinates.h"

#include <cmath>

#include "base/numbers.h"
#include "draw/profile_coordinates.h"

namespace vever::draw {

namespace {

const std::string* Entry_Of(const std::vector<std::string>& values, int hole) {
  // The pointer returned leads into the data set's own vector, so it must not outlive a change
  // there.
  if (hole < 0 || hole >= static_cast<int>(values.size())) return nullptr;
  return &values[hole];
}

}  // namespace

// Depth runs down from the hole top: with the top at 120 m, depth 15 is elevation 105.
double HoleCoordinates::Y(double d) const { return Elevation_To_Y(profile, origin_y, top_elevation - d); }

std::optional<HoleCoordinates> Find_Hole_Coordinates(const context::Context& ctx, double x0, double y0,
                                                     int hole) {
  const auto& set = ctx.boreholes;
  const std::string* x_text = Entry_Of(set.hole_x, hole);
  const std::string* top_text = Entry_Of(set.hole_top, hole);
  const std::string* depth_text = Entry_Of(set.hole_depth, hole);
  if (!x_text || !top_text || !depth_text || top_text->empty()) return std::nullopt;
  const double v_scale = ctx.profile.v_scale;
  if (v_scale == 0 || !std::isfinite(v_scale)) return std::nullopt;

  HoleCoordinates hole_at;
  hole_at.x = x0 + base::Lenient_Number(*x_text);
  hole_at.top_elevation = base::Lenient_Number(*top_text);
  hole_at.depth = base::Lenient_Number(*depth_text);
  hole_at.origin_y = y0;
  // A copy, so the heights stay as they are if the context's profile changes later.
  hole_at.profile = ctx.profile;
  if (!std::isfinite(hole_at.x)) return std::nullopt;
  return hole_at;
}

}  // namespace vever::draw
