#pragma once
// The measure tool of the drawing window (测量): the distance between two picked points in drawing
// units and, on a profile, in metres along and up the profile with its two scales.
#include <optional>
#include <string>

#include "cadhost/model/drawing.h"
#include "hostgui/profile_readout.h"

namespace vever::hostgui {

struct Measurement {
  double length = 0;  // drawing units
  double dx = 0;      // drawing units, second point minus first
  double dy = 0;
  // With a usable profile frame: the components in metres (dx * h_scale, dy * v_scale) and the
  // length they make.
  std::optional<double> metres_along;
  std::optional<double> metres_up;
  std::optional<double> metres;
};

Measurement Measure_Between(cadhost::Point from, cadhost::Point to, const std::optional<ProfileFrame>& frame);

// The prompt line's text, e.g. "距离 12.500 (Δx 10.000, Δy 7.500)  = 100.00 m (水平 100.00 m, 垂直 7.50 m)".
std::string Describe(const Measurement& measurement);

}  // namespace vever::hostgui
