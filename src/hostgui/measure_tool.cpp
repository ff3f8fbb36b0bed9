/*
 * Works out the offset and distance between two points, in metres too when a usable profile frame
 * is given, and words the result as text.
 */
#include "hostgui/measure_tool.h"

#include <cmath>
#include <cstdio>

namespace vever::hostgui {

namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value == 0 ? 0.0 : value);
  return text;
}

}  // namespace

Measurement Measure_Between(cadhost::Point from, cadhost::Point to,
                            const std::optional<ProfileFrame>& frame) {
  Measurement m;
  m.dx = to.x - from.x;
  m.dy = to.y - from.y;
  m.length = std::hypot(m.dx, m.dy);
  if (frame && Is_Usable(*frame)) {
    m.metres_along = m.dx * frame->h_scale;
    m.metres_up = m.dy * frame->v_scale;
    // The two scales may differ, so the metric length comes from the scaled components, not from
    // `length`: dx 3, dy 8 with scales 2 and 1 give 6 m, 8 m and 10 m.
    m.metres = std::hypot(*m.metres_along, *m.metres_up);
  }
  return m;
}

std::string Describe(const Measurement& m) {
  std::string text = "距离 " + Fixed(m.length, 3) + " (Δx " + Fixed(m.dx, 3) + ", Δy " + Fixed(m.dy, 3) + ")";
  if (m.metres) {
    text += "  = " + Fixed(*m.metres, 2) + " m (水平 " + Fixed(*m.metres_along, 2) + " m, 垂直 " +
            Fixed(*m.metres_up, 2) + " m)";
  }
  return text;
}

}  // namespace vever::hostgui
