// Dash patterns, colour table and bulge arcs.
#include <gtest/gtest.h>

#include <cmath>

#include "render/aci_colors.h"
#include "render/dash_pattern.h"
#include "render/geometry.h"

namespace vever::render {
namespace {

// A dot comes out as a piece whose from and to are equal, so code that drops zero-length pieces
// would lose it.
TEST(DashPieces, PatternLaidFromItsOrigin) {
  std::vector<DashPiece> pieces;
  ASSERT_TRUE(Dash_Pieces({2, -1, 0, -1}, 0, 0, 9, {}, pieces));
  // dash 0-2, dot at 3, dash 4-6, dot at 7, dash 8-9 (cut at the end)
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_DOUBLE_EQ(pieces[1].from, 3);
  EXPECT_DOUBLE_EQ(pieces[1].to, 3);
  EXPECT_DOUBLE_EQ(pieces[4].from, 8);
  EXPECT_DOUBLE_EQ(pieces[4].to, 9);

  // A window away from the origin starts mid-pattern.
  ASSERT_TRUE(Dash_Pieces({2, -2}, 0, 101, 103, {}, pieces));
  // The period is 4, so 25 whole periods end at 100 and the dash there runs to 102; the window
  // keeps 101 to 102. A count of 1 also shows that the five earlier pieces were replaced, not
  // added to.
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_DOUBLE_EQ(pieces[0].from, 101);
  EXPECT_DOUBLE_EQ(pieces[0].to, 102);
}

TEST(DashPieces, ContinuousWhenNoGapTooDenseOrTooMany) {
  std::vector<DashPiece> pieces;
  EXPECT_FALSE(Dash_Pieces({}, 0, 0, 10, {}, pieces));
  EXPECT_FALSE(Dash_Pieces({5}, 0, 0, 10, {}, pieces));
  // Only five periods of 2 fit in 0 to 10, so the count is no obstacle; the pattern is refused
  // because it is finer than the limit of 3.
  EXPECT_FALSE(Dash_Pieces({1, -1}, 0, 0, 10, {3, 1000}, pieces));
  // A period of 2e-6 over 1e6 would need 5e11 dashes.
  EXPECT_FALSE(Dash_Pieces({1e-6, -1e-6}, 0, 0, 1e6, {}, pieces));
  EXPECT_FALSE(Dash_Pieces({NAN, -1}, 0, 0, 10, {}, pieces));
  // Far from the origin, where a tiny period no longer moves the position, it still ends.
  EXPECT_TRUE(Dash_Pieces({1e-9, -1e-9}, 0, 1e12, 1e12 + 1e-6, {}, pieces));
}

TEST(AciColors, PublishedTableValues) {
  struct Case {
    int index;
    QRgb rgb;
  };
  const Case cases[] = {{1, qRgb(255, 0, 0)},      {5, qRgb(0, 0, 255)},     {8, qRgb(128, 128, 128)},
                        {9, qRgb(192, 192, 192)},  {10, qRgb(255, 0, 0)},    {11, qRgb(255, 127, 127)},
                        {16, qRgb(127, 0, 0)},     {20, qRgb(255, 63, 0)},   {30, qRgb(255, 127, 0)},
                        {40, qRgb(255, 191, 0)},   {140, qRgb(0, 191, 255)}, {250, qRgb(51, 51, 51)},
                        {255, qRgb(255, 255, 255)}};
  for (const Case& c : cases) EXPECT_EQ(Aci_Rgb(c.index).rgb(), c.rgb) << c.index;
  // Index 7 is black or white depending on the flag, and 300, outside the table, resolves in the
  // same way as 7.
  EXPECT_EQ(Display_Color(7, false).rgb(), qRgb(0, 0, 0));
  EXPECT_EQ(Display_Color(7, true).rgb(), qRgb(255, 255, 255));
  EXPECT_EQ(Display_Color(300, false).rgb(), qRgb(0, 0, 0));
}

TEST(BulgeArcs, SemicircleAndQuarterCircleThroughTheRightSide) {
  std::vector<QPointF> points;
  // A bulge is the tangent of a quarter of the arc's angle: 1 gives 180 degrees, so the centre is
  // (5, 0) and the radius 5.
  Append_Bulge_Points({0, 0}, {10, 0}, 1, 0.001, points);  // counter-clockwise half circle below the chord
  ASSERT_GT(points.size(), 10u);
  double lowest = 0;
  for (const QPointF& p : points) {
    EXPECT_NEAR(std::hypot(p.x() - 5, p.y()), 5, 1e-9);
    lowest = std::min(lowest, p.y());
  }
  EXPECT_NEAR(lowest, -5, 0.01);
  points.clear();
  // tan(22.5 degrees) gives a 90 degree arc, and the minus sign makes it clockwise.
  Append_Bulge_Points({0, 0}, {10, 0}, -std::tan(M_PI / 8), 0.001, points);  // clockwise quarter, above
  for (const QPointF& p : points) EXPECT_GE(p.y(), -1e-9);
  EXPECT_EQ(points.back(), QPointF(10, 0));
}

TEST(ArcEnds, TurnForwardPastTheStartInOneStep) {
  struct Case {
    double start, end;
    bool full_turn_when_equal;
    double expected;
  };
  // Whole turns are added only while the end lies before the start: -3 pi becomes pi after two
  // turns, while 7 stays 7 although it exceeds one turn. Equal angles gain a turn only with the
  // flag set.
  const Case cases[] = {
      {0, M_PI / 2, false, M_PI / 2}, {M_PI, 0, false, 2 * M_PI}, {1, 1, false, 1},
      {1, 1, true, 1 + 2 * M_PI},     {0, 7, false, 7},           {0, -3 * M_PI, true, M_PI},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Unwound_Arc_End(c.start, c.end, c.full_turn_when_equal), c.expected, 1e-9)
        << c.start << " " << c.end << " " << c.full_turn_when_equal;
  }
  // 1e20 degrees: counting whole turns one by one would never end.
  const double start = 1e20 * M_PI / 180;
  const double end = Unwound_Arc_End(start, 0, false);
  // Doubles near 1.7e18 are 256 apart, so start + 2 * M_PI rounds back to start and the two bounds
  // together require end to equal start.
  EXPECT_GE(end, start);
  EXPECT_LE(end, start + 2 * M_PI);
}

}  // namespace
}  // namespace vever::render
