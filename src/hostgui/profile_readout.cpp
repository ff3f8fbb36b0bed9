/*
 * Turns a position on the drawing into distance and elevation on a profile, and words both for
 * display. Profile_Point_At checks the frame and the bounds before it calls To_Profile, which
 * checks nothing itself.
 */
#include "hostgui/profile_readout.h"

#include <cmath>
#include <cstdio>

namespace vever::hostgui {

namespace {

constexpr double kRulerWidth = 1.0;

bool Positive(double value) { return std::isfinite(value) && value > 0; }

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value == 0 ? 0.0 : value);  // no "-0.000"
  return text;
}

}  // namespace

bool Is_Usable(const ProfileFrame& frame) {
  return Positive(frame.h_scale) && Positive(frame.v_scale) && Positive(frame.length) &&
         Positive(frame.height) && std::isfinite(frame.origin_x) && std::isfinite(frame.origin_y) &&
         std::isfinite(frame.bottom_elevation);
}

ProfilePoint To_Profile(const ProfileFrame& frame, cadhost::Point p) {
  // With origin_x 100 and h_scale 10, x 150 reads as 500 m; with origin_y 50, bottom_elevation 20
  // and v_scale 1, y 60 reads as 30 m.
  return {(p.x - frame.origin_x) * frame.h_scale,
          frame.bottom_elevation + (p.y - frame.origin_y) * frame.v_scale};
}

std::optional<ProfilePoint> Profile_Point_At(const ProfileFrame& frame, cadhost::Point p) {
  if (!Is_Usable(frame)) return std::nullopt;
  // The margin widens the frame to the left and right but not above or below; left of the origin
  // the distance comes out negative.
  const bool across =
      p.x >= frame.origin_x - kRulerWidth && p.x <= frame.origin_x + frame.length + kRulerWidth;
  const bool up = p.y >= frame.origin_y && p.y <= frame.origin_y + frame.height;
  if (!across || !up) return std::nullopt;
  return To_Profile(frame, p);
}

std::string Cursor_Readout(cadhost::Point p, const std::optional<ProfilePoint>& at) {
  std::string text = Fixed(p.x, 3) + ", " + Fixed(p.y, 3);
  if (at) text += "  距离 " + Fixed(at->distance, 2) + " m  高程 " + Fixed(at->elevation, 2) + " m";
  return text;
}

}  // namespace vever::hostgui
