/*
 * Checks the mapping from profile distances and elevations to drawing x and y. Distance_To_X and
 * Elevation_To_Y work on the bare profile and return a non-finite number when the scale is
 * unusable, while Distance_X and Elevation_Y take the context and throw. A hole's depths have to
 * land on the same mapping.
 */
#include "draw/profile_coordinates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "common/temp_folder.h"
#include "draw/hole_coordinates.h"

namespace vever::draw {
namespace {

class ProfileCoordinatesTest : public ::testing::Test {
 protected:
  ProfileCoordinatesTest() : settings(scratch.File("settings.ini")), ctx(ui, settings, host) {
    // 1:2000 along, 1:500 up, bottom elevation 100 drawn at y0.
    ctx.profile.h_scale = 2;
    ctx.profile.v_scale = 0.5;
    ctx.profile.bottom = 100;
  }

  // Members are initialised in this order: settings needs the scratch folder, and ctx takes ui,
  // settings and host, so it stays last.
  vever::testing::TempFolder scratch{"vever_draw"};
  base::RecordingUi ui;
  base::SettingsStore settings;
  cadhost::HeadlessHost host;
  context::Context ctx;
};

TEST_F(ProfileCoordinatesTest, DistancesAndElevationsMapFromTheOrigin) {
  struct Case {
    // x is origin + value / 2 and y is origin + (value - 100) / 0.5. The second row gives 10 + 50
    // / 2 = 35 and 10 + (50 - 100) / 0.5 = -90.
    double origin, value, x, y;
  } cases[] = {{0, 0, 0, -200}, {10, 50, 35, 10 - 100}, {-5, 110, 50, 15}, {0, 100, 50, 0}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(Distance_To_X(ctx.profile, c.origin, c.value), c.x) << c.value;
    EXPECT_DOUBLE_EQ(Elevation_To_Y(ctx.profile, c.origin, c.value), c.y) << c.value;
    EXPECT_DOUBLE_EQ(Distance_X(ctx, c.origin, c.value), c.x) << c.value;
    EXPECT_DOUBLE_EQ(Elevation_Y(ctx, c.origin, c.value), c.y) << c.value;
  }
}

TEST_F(ProfileCoordinatesTest, TheBottomIsTheLastValidProfileStateNotAStaleLine) {
  // A .PM file whose checks failed leaves its lines, but drawing goes on with the last valid state.
  ctx.pm_lines[9] = "";
  ctx.pm_lines[8] = "140";
  EXPECT_DOUBLE_EQ(Bottom_Elevation(ctx), 100);
  // The top does come from the line set to 140, while the bottom stays 100: 5 + (140 - 100) / 0.5
  // = 85.
  EXPECT_DOUBLE_EQ(Top_Edge_Y(ctx, 5), 5 + 40 / 0.5);
}

TEST_F(ProfileCoordinatesTest, OnlyTheCheckedMappingRefusesAProfileWithoutScale) {
  ctx.profile.h_scale = 0;
  // NaN compares false with everything, so a plain "<= 0" test would let it through.
  ctx.profile.v_scale = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(Distance_X(ctx, 0, 10), std::runtime_error);
  EXPECT_THROW(Elevation_Y(ctx, 0, 110), std::runtime_error);
  EXPECT_FALSE(std::isfinite(Distance_To_X(ctx.profile, 0, 10)));
  EXPECT_FALSE(std::isfinite(Elevation_To_Y(ctx.profile, 0, 110)));
}

TEST_F(ProfileCoordinatesTest, AHoleDrawsItsDepthsOnTheProfileMapping) {
  ctx.boreholes.hole_names = {"ZK1"};
  ctx.boreholes.hole_x = {"30"};
  ctx.boreholes.hole_top = {"120.5"};
  ctx.boreholes.hole_depth = {"15"};
  const auto at = Find_Hole_Coordinates(ctx, 10, 7, 0);
  ASSERT_TRUE(at);
  // The hole's x is added to the origin without the scale: 10 + 30 = 40, not 10 + 30 / 2.
  EXPECT_DOUBLE_EQ(at->x, 40);
  for (double depth : {0.0, 3.25, 15.0}) {
    // At depth 3.25 the elevation is 117.25, so y is 7 + 17.25 / 0.5 = 41.5.
    EXPECT_DOUBLE_EQ(at->Y(depth), Elevation_Y(ctx, 7, 120.5 - depth)) << depth;
  }
  EXPECT_DOUBLE_EQ(at->Y_Bottom(), at->Y(15));
}

}  // namespace
}  // namespace vever::draw
