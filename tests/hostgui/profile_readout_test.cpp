/*
 * Checks the conversion from a cursor position to distance and elevation in a profile frame, the
 * status text made from it, and the measuring tool that uses the same two scales. Everything is
 * plain calculation on one constant frame, so no application is needed.
 */
#include "hostgui/profile_readout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hostgui/measure_tool.h"

namespace vever::hostgui {
namespace {

// 1:1000 across and 1:200 up: a unit is 1 m along and 0.2 m up; elevation 60 m at y = 30.
const ProfileFrame kFrame{200, 30, 1.0, 0.2, 60, 500, 400};

TEST(ProfileReadout, DistanceAndElevationInsideTheFrameAndOnItsRulers) {
  const struct {
    cadhost::Point at;
    double distance, elevation;
  } cases[] = {
      {{200, 30}, 0, 60},         // the origin
      {{200, 230}, 0, 100},       // on the left ruler's axis: 60 + 200 * 0.2
      {{450.5, 130}, 250.5, 80},  // inside
      {{199.5, 430}, -0.5, 140},  // on the left ruler, at the top
      {{701, 30}, 501, 60},       // on the right ruler
  };
  for (const auto& c : cases) {
    const auto p = Profile_Point_At(kFrame, c.at);
    ASSERT_TRUE(p) << c.at.x << ", " << c.at.y;
    EXPECT_NEAR(p->distance, c.distance, 1e-9);
    EXPECT_NEAR(p->elevation, c.elevation, 1e-9);
  }
}

TEST(ProfileReadout, NoneOutsideTheFrameOrForAFrameWithoutScales) {
  // The frame spans x 200 to 700 and y 30 to 430. Sideways the rulers add a little room, but 1.1
  // to the left is too far; vertically 0.1 is already outside.
  for (const cadhost::Point outside : {cadhost::Point{198.9, 100}, {702.1, 100}, {300, 29.9}, {300, 430.1}})
    EXPECT_FALSE(Profile_Point_At(kFrame, outside)) << outside.x << ", " << outside.y;
  ProfileFrame unread = kFrame;
  unread.v_scale = 0;
  EXPECT_FALSE(Profile_Point_At(unread, {300, 100}));
  unread = kFrame;
  // NaN compares false with everything, so a plain "<= 0" test would let it through.
  unread.h_scale = NAN;
  EXPECT_FALSE(Profile_Point_At(unread, {300, 100}));
}

TEST(ProfileReadout, TheStatusTextNamesDistanceAndElevation) {
  EXPECT_EQ(Cursor_Readout({12.5, -3}, std::nullopt), "12.500, -3.000");
  EXPECT_EQ(Cursor_Readout({200, 230}, Profile_Point_At(kFrame, {200, 230})),
            "200.000, 230.000  距离 0.00 m  高程 100.00 m");
}

TEST(MeasureTool, DrawingUnitsAndMetresWithTheTwoScales) {
  const Measurement m = Measure_Between({200, 30}, {230, 70}, kFrame);
  EXPECT_DOUBLE_EQ(m.length, 50);
  EXPECT_DOUBLE_EQ(m.dx, 30);
  EXPECT_DOUBLE_EQ(m.dy, 40);
  EXPECT_DOUBLE_EQ(*m.metres_along, 30);
  EXPECT_DOUBLE_EQ(*m.metres_up, 8);
  // The scales differ, so metres come from the scaled parts, 30 * 1.0 and 40 * 0.2, and not from
  // the length of 50.
  EXPECT_DOUBLE_EQ(*m.metres, std::hypot(30, 8));
  EXPECT_EQ(Describe(m), "距离 50.000 (Δx 30.000, Δy 40.000)  = 31.05 m (水平 30.00 m, 垂直 8.00 m)");
  const Measurement plain = Measure_Between({0, 0}, {-3, -4}, std::nullopt);
  EXPECT_FALSE(plain.metres);
  EXPECT_EQ(Describe(plain), "距离 5.000 (Δx -3.000, Δy -4.000)");
}

}  // namespace
}  // namespace vever::hostgui
