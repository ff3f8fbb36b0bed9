#include "profile/boundary_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vever::profile {
namespace {

// Twice the signed area of a closed outline (first point repeated).
double Area(const std::vector<Point>& outline) {
  double twice = 0;
  for (std::size_t i = 1; i < outline.size(); ++i)
    twice += outline[i - 1].x * outline[i].y - outline[i].x * outline[i - 1].y;
  return std::fabs(twice) / 2;
}

TEST(SplitAtHoles, StretchesFollowTheHolesThatReachTheLine) {
  const std::vector<Point> line = {{0, 50}, {100, 50}};
  const struct {
    const char* name;
    std::vector<HoleReach> holes;
    std::vector<BoundaryStretch> expected;
  } cases[] = {
      {"no hole", {}, {{{{0, 50}, {100, 50}}, false}}},
      {"all reach", {{30, 40}, {70, 50}}, {{{{0, 50}, {30, 50}, {70, 50}, {100, 50}}, false}}},
      {"middle hole short",
       {{30, 40}, {60, 55}, {90, 10}},
       {{{{0, 50}, {30, 50}}, false},
        {{{30, 50}, {60, 50}, {90, 50}}, true},
        {{{90, 50}, {100, 50}}, false}}},
      {"end holes short: the ends follow them",
       {{20, 60}, {50, 0}, {80, 51}},
       {{{{0, 50}, {20, 50}, {50, 50}, {80, 50}, {100, 50}}, true}}},
      {"a hole beyond the line does not count", {{150, 60}}, {{{{0, 50}, {100, 50}}, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Split_At_Holes(line, c.holes), c.expected);
  }
}

TEST(UnitBands, EditedBoundariesAreClampedIntoOrderWithTheirCrossings) {
  // Terrain partly above the frame's top; boundary 2 starts above boundary 1 and crosses it at
  // x = 25; boundary 1 dips under the frame's bottom at the right end.
  const std::vector<std::vector<Point>> surfaces = {
      {{0, 100}, {50, 130}, {100, 100}}, {{0, 80}, {80, 80}, {100, -20}}, {{0, 90}, {100, 50}}};
  const AreaFrame frame{0, 100, 0, 120};
  const std::vector<Band> bands = Unit_Bands(surfaces, frame, {40, 42});
  ASSERT_EQ(bands.size(), 3u);
  for (std::size_t k = 0; k < bands.size(); ++k) {
    SCOPED_TRACE(k);
    const Band& b = bands[k];
    for (std::size_t i = 0; i < b.x.size(); ++i) {
      EXPECT_GE(b.top[i], b.bottom[i] - 1e-9) << b.x[i];
      EXPECT_LE(b.top[i], frame.top + 1e-9);
      EXPECT_GE(b.bottom[i], frame.bottom - 1e-9);
      if (k + 1 < bands.size()) {
        EXPECT_DOUBLE_EQ(b.bottom[i], bands[k + 1].top[i]);
      }
    }
    EXPECT_EQ(b.x.front(), 0);
    EXPECT_EQ(b.x.back(), 100);
  }
  const auto has_x = [&](double x) {
    for (double v : bands[0].x)
      if (std::fabs(v - x) < 1e-9) return true;
    return false;
  };
  EXPECT_TRUE(has_x(25));  // boundary 2 meets boundary 1
  EXPECT_TRUE(has_x(40) && has_x(42));
  EXPECT_TRUE(has_x(100.0 / 3));  // the terrain reaches the frame's top
  // The areas fill the frame under the (clamped) terrain without overlapping.
  double total = 0;
  for (const Band& b : bands) total += Area(Band_Outline(b, {}));
  double under_terrain = 0;
  for (double x = 0.005; x < 100; x += 0.01) under_terrain += 0.01 * Band_Y(bands[0].x, bands[0].top, x);
  EXPECT_NEAR(total, under_terrain, 0.05);
  // Unit 2 is pinched out left of the crossing.
  EXPECT_DOUBLE_EQ(Band_Y(bands[1].x, bands[1].top, 10), Band_Y(bands[1].x, bands[1].bottom, 10));
}

TEST(BandOutline, ClosedAndClearOfTheColumnDownToItsBottom) {
  const Band band{{0, 40, 44, 100}, {100, 100, 100, 100}, {60, 60, 60, 60}};
  const std::vector<Point> outline = Band_Outline(band, {{40, 44, 70}});
  ASSERT_GE(outline.size(), 4u);
  EXPECT_EQ(outline.front(), outline.back());
  EXPECT_NEAR(Area(outline), 100 * 40 - 4 * 30, 1e-9);
  // A column that ends above the band leaves it whole; a band of no thickness has no outline.
  EXPECT_NEAR(Area(Band_Outline(band, {{40, 44, 120}})), 100 * 40, 1e-9);
  EXPECT_TRUE(Band_Outline({{0, 100}, {5, 5}, {5, 5}}, {}).empty());
}

TEST(WidestPlace, HighestSpanOutsideTheColumns) {
  // Thickest around x = 50, where a column stands; next best around x = 80.
  const Band band{{0, 50, 80, 100}, {100, 100, 100, 100}, {95, 40, 60, 90}};
  const auto free = Widest_Place(band, 10, {});
  ASSERT_TRUE(free);
  EXPECT_NEAR(free->centre.x, 50, 2);  // the slopes differ on either side
  const auto beside = Widest_Place(band, 10, {{45, 62}});
  ASSERT_TRUE(beside);
  EXPECT_GE(beside->centre.x - 5, 62 - 1e-9);
  EXPECT_GT(beside->room, 30);
  EXPECT_NEAR(beside->centre.y, (100 + Band_Y(band.x, band.bottom, beside->centre.x + 5)) / 2, 0.5);
  EXPECT_FALSE(Widest_Place({{0, 100}, {5, 5}, {5, 5}}, 10, {}));
}

}  // namespace
}  // namespace vever::profile
