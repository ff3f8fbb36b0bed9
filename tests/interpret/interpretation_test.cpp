// The interpretation on ground models written by hand: every expected point worked out on paper.
#include "interpret/interpretation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "interpret/limit_lines.h"
#include "interpret/unit_order.h"
#include "interpret/unit_surfaces.h"

namespace vever::interpret {
namespace {

// The bottom is a depth below the collar, not an elevation. The top is left out because Log takes
// it from the layer before.
struct Layer {
  double bottom;
  const char* code;
};

HoleLog Log(const std::string& file, std::initializer_list<Layer> layers) {
  HoleLog log{file, {}};
  double top = 0;
  int line = 1;
  for (const Layer& layer : layers) {
    log.intervals.push_back({top, layer.bottom, layer.code, {}, line++});
    top = layer.bottom;
  }
  return log;
}

HoleModel Hole(const std::string& name, double distance, double collar, double depth,
               std::initializer_list<Layer> litho) {
  HoleModel hole;
  hole.name = name;
  hole.distance = distance;
  hole.collar = collar;
  hole.depth = depth;
  hole.litho = Log(name + ".-c", litho);
  return hole;
}

GroundModel Model(std::vector<HoleModel> holes, double end, Line terrain = {}) {
  GroundModel model;
  model.holes = std::move(holes);
  model.end = end;
  // The default terrain joins the collars, so the holes must already be in the model when this
  // runs.
  model.terrain = terrain.empty() ? Collar_Line(model) : terrain;
  return model;
}

// Returns void because ASSERT_EQ needs it. A wrong point count leaves this helper before the loop
// can index past the shorter line, but the calling test goes on.
void Expect_Line(const Line& line, const Line& expected) {
  ASSERT_EQ(line.size(), expected.size()) << ::testing::PrintToString(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    EXPECT_NEAR(line[i].distance, expected[i].distance, 1e-9) << "point " << i;
    EXPECT_NEAR(line[i].elevation, expected[i].elevation, 1e-9) << "point " << i;
  }
}

// Runs both steps, order first and then lines, and gives the boundaries from the top down: line i
// is the bottom of unit i, and the lowest unit gets none, so three units give two lines. An
// unexpected finding fails the test here without stopping it.
std::vector<Line> Boundaries(const GroundModel& model, double pinch = 0.5) {
  const UnitOrder order = Infer_Unit_Order(model, LogKind::kLithology, "P.-cu");
  EXPECT_TRUE(order.findings.empty());
  return Build_Unit_Boundaries(model, LogKind::kLithology, order, pinch);
}

TEST(UnitBoundariesTest, MissingUnitPinchesOutAtTheFractionFromTheHoleThatHasIt) {
  // Sand 2 m thick in A only; B starts in clay.
  const auto model =
      Model({Hole("A", 0, 100, 8, {{2, "sand"}, {8, "clay"}}), Hole("B", 10, 100, 8, {{8, "clay"}})}, 10);
  struct Case {
    double pinch;
    Line expected;
  };
  // The sand's bottom is at 100 - 2 = 98 in A and at the collar, 100, in B, where it has no
  // thickness. The pinch point lies at the fraction times the 10 m spacing, measured from A: 5 or
  // 2.5. At fraction 1 it falls on B itself and is not repeated.
  for (const Case& c : {Case{0.5, {{0, 98}, {5, 100}, {10, 100}}},
                        Case{0.25, {{0, 98}, {2.5, 100}, {10, 100}}}, Case{1, {{0, 98}, {10, 100}}}}) {
    const auto lines = Boundaries(model, c.pinch);
    ASSERT_EQ(lines.size(), 1u);
    SCOPED_TRACE(c.pinch);
    Expect_Line(lines[0], c.expected);
  }
}

TEST(UnitBoundariesTest, UnitOfOneHoleIsALensClosingTowardBothNeighbours) {
  const auto model = Model({Hole("A", 0, 100, 10, {{3, "silt"}, {10, "clay"}}),
                            Hole("B", 10, 100, 10, {{3, "silt"}, {5, "sand"}, {10, "clay"}}),
                            Hole("C", 20, 100, 10, {{3, "silt"}, {10, "clay"}})},
                           30);
  const auto lines = Boundaries(model);
  ASSERT_EQ(lines.size(), 2u);
  Expect_Line(lines[0], {{0, 97}, {5, 97}, {10, 97}, {15, 97}, {20, 97}, {30, 97}});
  // Sand reaches 5 m in B, so its bottom is at 95. In A and C it has no thickness and shares the
  // silt's bottom at 97, closing halfway at 5 and 15. Beyond the last hole, at 20, the line runs
  // level to the model's end at 30.
  Expect_Line(lines[1], {{0, 97}, {5, 97}, {10, 95}, {15, 97}, {20, 97}, {30, 97}});
}

TEST(UnitOrderTest, RepeatedCodeLowerInAHoleIsANewUnit) {
  // B has sand twice with clay between; consecutive lines of one code are one layer.
  const auto model = Model({Hole("A", 0, 100, 4, {{1, "SAND"}, {2, "sand"}, {4, "clay"}}),
                            Hole("B", 10, 100, 6, {{2, "sand"}, {4, "clay"}, {6, "sand"}})},
                           10);
  const UnitOrder order = Infer_Unit_Order(model, LogKind::kLithology, "P.-cu");
  EXPECT_TRUE(order.findings.empty());
  EXPECT_EQ(order.units, (std::vector<std::string>{"SAND", "clay", "sand"}));
  // One row per hole and one unit index per logged interval. SAND and sand in A differ only in
  // case and share unit 0, named by the first spelling met; the lower sand in B, under clay, gets
  // index 2.
  EXPECT_EQ(order.interval_units, (std::vector<std::vector<int>>{{0, 0, 1}, {0, 1, 2}}));
}

// Both fill and silt lie above rock, but no hole has the two together, so nothing in the logs
// orders them. A stands left of B, which puts fill first.
TEST(UnitOrderTest, TiesFollowFirstAppearanceLeftToRight) {
  const auto model = Model(
      {Hole("A", 0, 100, 4, {{2, "fill"}, {4, "rock"}}), Hole("B", 10, 100, 4, {{2, "silt"}, {4, "rock"}})},
      10);
  EXPECT_EQ(Infer_Unit_Order(model, LogKind::kLithology, "P.-cu").units,
            (std::vector<std::string>{"fill", "silt", "rock"}));
}

TEST(UnitOrderTest, ContradictionNamesBothHolesLinesAndDepthsAndAListDecides) {
  const auto model =
      Model({Hole("L", 0, 100, 4, {{2, "a"}, {4, "b"}}), Hole("R", 10, 100, 6, {{3, "b"}, {6, "a"}})}, 10);
  const UnitOrder inferred = Infer_Unit_Order(model, LogKind::kLithology, "P.-cu");
  ASSERT_EQ(inferred.findings.size(), 1u);
  const base::Finding& f = inferred.findings[0];
  EXPECT_EQ(f.severity, base::Severity::Error);
  EXPECT_EQ(f.code, kOrderContradiction);
  // The finding has room for one place, which is the upper layer of the left hole; the other hole
  // and its lines appear in the message alone.
  EXPECT_EQ(f.file, "L.-c");
  EXPECT_EQ(f.line, 1);
  EXPECT_EQ(f.message,
            "钻孔 L（L.-c）中 a（第 1 行，底深 2）在 b（第 2 行，底深 4）之上；钻孔 R（R.-c）中 b（第 1 "
            "行，底深 3）在 "
            "a（第 2 行，底深 6）之上：各孔的层序相互矛盾，请在 P.-cu 中自上而下每行写一个代号");

  // Listing a twice makes two units of it. Hole L matches a, b to 0, 1, and hole R, read downward,
  // matches b to 1 and then the a below it to 2.
  const UnitOrder listed = Apply_Unit_List(model, LogKind::kLithology, {"a", "b", "a"}, "P.-cu");
  EXPECT_TRUE(listed.findings.empty());
  EXPECT_EQ(listed.interval_units, (std::vector<std::vector<int>>{{0, 1}, {1, 2}}));

  // With a listed once, above b, hole R matches b and finds no a further down the list. The
  // finding therefore points at the second line of R, although a itself is listed.
  const UnitOrder short_list = Apply_Unit_List(model, LogKind::kLithology, {"a", "b"}, "P.-cu");
  ASSERT_EQ(short_list.findings.size(), 1u);
  EXPECT_EQ(short_list.findings[0].code, kCodeNotListed);
  EXPECT_EQ(short_list.findings[0].file, "R.-c");
  EXPECT_EQ(short_list.findings[0].line, 2);
  EXPECT_NE(short_list.findings[0].message.find("钻孔 R 的代号 a"), std::string::npos);
}

TEST(UnitBoundariesTest, BoundariesNeverCrossAndStayUnderTheTerrain) {
  // A ends in clay at 80: the clay's bottom there comes from B (96), held below A's bottom. The
  // terrain dips to 97 at 5, under the sand's bottom (98).
  const Line terrain = {{0, 100}, {5, 97}, {10, 100}, {20, 100}};
  const auto model = Model({Hole("A", 0, 100, 20, {{2, "sand"}, {20, "clay"}}),
                            Hole("B", 10, 100, 30, {{2, "sand"}, {4, "clay"}, {30, "rock"}}),
                            Hole("C", 20, 100, 30, {{2, "sand"}, {25, "clay"}, {30, "rock"}})},
                           20, terrain);
  const auto lines = Boundaries(model);
  ASSERT_EQ(lines.size(), 2u);
  // The terrain falls from 100 to 97 over 5 m, so it passes 98 at 2 / 0.6 = 10/3 and again at 20/3
  // on the way up. Between those crossings the boundary follows the terrain instead of its own
  // level 98.
  Expect_Line(lines[0], {{0, 98}, {10.0 / 3, 98}, {5, 97}, {20.0 / 3, 98}, {10, 98}, {20, 98}});
  Expect_Line(lines[1], {{0, 80}, {10, 96}, {20, 75}});
  for (const Line& line : lines) {
    for (const auto& p : line) EXPECT_LE(p.elevation, Elevation_At(terrain, p.distance) + 1e-9);
  }
  for (const auto& p : lines[1]) EXPECT_LE(p.elevation, Elevation_At(lines[0], p.distance) + 1e-9);
}

// A's clay bottom is lowered to the sand's bottom at 85, so the clay thins to nothing there.
// Keeping 90 would put the bottom of the clay above its top.
TEST(UnitBoundariesTest, InterpolationThatWouldInvertAUnitGivesItNoThickness) {
  // A reaches only the sand; the clay's bottom from B (90) would lie above A's bottom (85).
  const auto model = Model({Hole("A", 0, 100, 15, {{15, "sand"}}),
                            Hole("B", 10, 100, 20, {{5, "sand"}, {10, "clay"}, {20, "rock"}})},
                           10);
  const auto lines = Boundaries(model);
  ASSERT_EQ(lines.size(), 2u);
  Expect_Line(lines[0], {{0, 85}, {10, 95}});
  Expect_Line(lines[1], {{0, 85}, {10, 90}});
}

// The collar is fixed at 100, so an expected elevation is 100 less the depth of the zone's bottom.
HoleModel Weathered(const std::string& name, double distance, double depth,
                    std::initializer_list<Layer> zones) {
  HoleModel hole;
  hole.name = name;
  hole.distance = distance;
  hole.collar = 100;
  hole.depth = depth;
  hole.weathering = Log(name + ".-g", zones);
  return hole;
}

TEST(LimitLinesTest, HoleEndingInsideAZoneGivesNoPointForTheLimitsBelow) {
  // A ends inside the weak zone; B has no strong zone (its strong limit is its overburden's) and
  // logs down to 12 of 15 m. No hole has a completely weathered zone: no f1.
  const auto model = Model({Weathered("A", 5, 10, {{2, "f"}, {5, "3"}, {10, "2"}}),
                            Weathered("B", 15, 15, {{1, "F"}, {8, "2"}, {12, "1"}})},
                           20, {{0, 100}, {20, 100}});
  base::Findings findings;
  const auto limits = Build_Weathering_Limits(model, findings);
  EXPECT_TRUE(findings.empty());
  Expect_Line(limits[0], {{0, 98}, {5, 98}, {15, 99}, {20, 99}});
  EXPECT_TRUE(limits[1].empty());
  // A's zone 3 ends at 5 m, giving 95. B has no zone 3, so the limit takes the bottom of its
  // overburden, 99, as if the zone had no thickness.
  Expect_Line(limits[2], {{0, 95}, {5, 95}, {15, 99}, {20, 99}});
  // A's zone 2 ends at 10 m together with the hole, so its real bottom is unknown and B's 92 alone
  // sets the line, level to both ends of the model. B's own last zone does count, because the hole
  // goes on below 12 m.
  Expect_Line(limits[3], {{0, 92}, {15, 92}, {20, 92}});
  Expect_Line(limits[4], {{0, 88}, {15, 88}, {20, 88}});
}

TEST(LimitLinesTest, DeeperLimitStaysBelowTheLimitAboveWhereAHoleEndedAboveIt) {
  // B ends in the moderately weathered zone with its strong limit at 25 m: the moderate limit,
  // known at A and C only (20 m), would run level above B's strong limit. It follows that limit
  // where it would rise above it, meeting it at the crossings.
  const auto model = Model({Weathered("A", 0, 30, {{2, "f"}, {4, "3"}, {20, "2"}, {30, "1"}}),
                            Weathered("B", 10, 28, {{2, "f"}, {25, "3"}, {28, "2"}}),
                            Weathered("C", 20, 30, {{2, "f"}, {4, "3"}, {20, "2"}, {30, "1"}})},
                           20, {{0, 100}, {20, 100}});
  base::Findings findings;
  const auto limits = Build_Weathering_Limits(model, findings);
  Expect_Line(limits[2], {{0, 96}, {10, 75}, {20, 96}});
  // The limit above falls from 96 to 75 over 10 m, 2.1 per metre, and reaches 80 at 16 / 2.1 =
  // 160/21. The right side mirrors it.
  Expect_Line(limits[3], {{0, 80}, {160.0 / 21, 80}, {10, 75}, {20 - 160.0 / 21, 80}, {20, 80}});
}

TEST(LimitLinesTest, PermeabilityLimitsFromTheDeepestTestOfTheClassOrMore) {
  HoleModel a, b, c;
  a.name = "A", a.distance = 0, a.collar = 100;
  a.lugeon = std::vector<LugeonTest>{{5, 10, 3, 1}, {10, 15, 5, 4}, {15, 20, 2, 7}};
  b.name = "B", b.distance = 10, b.collar = 90;
  b.lugeon = std::vector<LugeonTest>{{2, 6, 1, 1}};
  c.name = "C", c.distance = 20, c.collar = 80;  // no ".-m"
  c.water_depth = 3;
  const auto model = Model({a, b, c}, 30);
  const auto limits = Build_Permeability_Limits(model);
  // A's tests have classes 3, 5 and 2 down to 15 and 20 m: the deepest of class 2 or more ends at
  // 20, giving 80, while for class 3 and up it ends at 15, giving 85. B has class 1 alone, so its
  // limits lie at the top of that test, 90 - 2 = 88. C has no tests and gives no point, and the
  // lines stop at the last tested hole instead of running on to 30.
  Expect_Line(limits[0], {{0, 80}, {10, 88}});  // class 2 and more
  Expect_Line(limits[1], {{0, 85}, {10, 88}});
  Expect_Line(limits[2], {{0, 85}, {10, 88}});
  Expect_Line(limits[3], {{0, 85}, {10, 88}});
  // One hole with a water depth gives one point, 80 - 3 = 77, and no level extension.
  Expect_Line(Build_Water_Table(model), {{20, 77}});
}

TEST(InterpretationTest, FilesInOrderAndNoneWhenTheOrderContradicts) {
  auto model =
      Model({Hole("A", 0, 100, 8, {{2, "sand"}, {8, "clay"}}), Hole("B", 10, 100, 8, {{8, "clay"}})}, 10);
  model.holes[0].water_depth = 1.25;
  const Interpretation result = Interpret_Ground(model, {});
  ASSERT_EQ(result.files.size(), 3u);
  EXPECT_EQ(result.files[0].extension, ".-cu");
  EXPECT_EQ(result.files[0].lines, (std::vector<std::string>{"sand", "clay"}));
  EXPECT_EQ(result.files[1].extension, ".-c1");
  EXPECT_EQ(result.files[1].lines, (std::vector<std::string>{"0,98", "5,100", "10,100"}));
  EXPECT_EQ(result.files[2].extension, ".-w");
  EXPECT_EQ(result.files[2].lines, (std::vector<std::string>{"0,98.75"}));

  // B now has clay over sand against A's sand over clay. No file comes out at all, not even the
  // water table, which could be worked out without the unit order.
  model.holes[1].litho = Log("B.-c", {{3, "clay"}, {8, "sand"}});
  const Interpretation stopped = Interpret_Ground(model, {});
  EXPECT_TRUE(stopped.files.empty());
  ASSERT_EQ(stopped.findings.size(), 1u);
  EXPECT_EQ(stopped.findings[0].code, kOrderContradiction);
}

}  // namespace
}  // namespace vever::interpret
