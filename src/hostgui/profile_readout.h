#pragma once
// Where the cursor is in the profile: the profile's frame as the drawing commands laid it out, and
// drawing units turned back into distance along the profile and elevation in metres. Plain C++,
// so the window is handed a frame without knowing how the profile was drawn.
#include <optional>
#include <string>

#include "cadhost/model/drawing.h"

namespace vever::hostgui {

// The origin is distance 0 at the bottom elevation; a drawing unit is h_scale m along the profile
// and v_scale m up. The frame spans length x height drawing units from the origin; the elevation
// rulers stand one unit outside it on either side.
struct ProfileFrame {
  double origin_x = 0;
  double origin_y = 0;
  double h_scale = 0;
  double v_scale = 0;
  double bottom_elevation = 0;
  double length = 0;
  double height = 0;
};

struct ProfilePoint {
  double distance = 0;   // m along the profile
  double elevation = 0;  // m
};

// A frame whose scales and size are finite and positive.
bool Is_Usable(const ProfileFrame& frame);
// The point in profile terms anywhere in the drawing (the inverse of the drawing's mapping).
ProfilePoint To_Profile(const ProfileFrame& frame, cadhost::Point p);
// The same, but only inside the frame and its rulers; none for an unusable frame.
std::optional<ProfilePoint> Profile_Point_At(const ProfileFrame& frame, cadhost::Point p);

// The status bar's text: "x, y", and with a profile point "  距离 D m  高程 E m".
std::string Cursor_Readout(cadhost::Point p, const std::optional<ProfilePoint>& at);

}  // namespace vever::hostgui
