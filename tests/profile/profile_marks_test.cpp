/*
 * Feeds short comma-separated records to the drawing functions for section markers, direction
 * arrows, water levels and excavation lines, then checks the exact geometry and text they leave in
 * model space. The fixture cases share one flow: set the scales, elevation range and origin,
 * supply records under a suffix, call a draw function with the same origin, and read back
 * polylines and texts in drawing order. Heights map as (elevation - bottom) / v_scale and
 * distances as distance / h_scale, both shifted by the origin. Bearing formatting and the search
 * for water banks are tested directly, without a drawing.
 */
#include "profile/profile_marks.h"

#include <gmock/gmock.h>

#include "cadhost/dxf/dxf_writer.h"
#include "profile_fixture.h"

namespace vever::profile {
namespace {

using testing::ProfileFixture;
namespace fs = std::filesystem;
using ::testing::ElementsAreArray;

using ProfileMarksTest = ProfileFixture;

TEST_F(ProfileMarksTest, CrossingProfileMarker) {
  Use_Profile({.h_scale = 0.5, .v_scale = 0.5, .top = 130, .bottom = 80, .origin_x = 10, .origin_y = 5});
  // Of these records only "120,3" and "200,5" give markers; "60," has a distance but no number and
  // is dropped. Two polylines and one text per marker make the four lines and two texts expected
  // below.
  Write_Sibling(".-j", {"120,3", "", "60,", "200,5"});
  Draw_Intersecting_Profiles(ctx, 10, 5);
  std::vector<cadhost::LwPolyline> lines = Polylines();
  ASSERT_EQ(lines.size(), 4u);
  const double yt = 105;  // top edge: 5 + 50 / 0.5
  // The marker's x is 10 + 120 / 0.5 = 250. Its bar runs 7.5 to either side, 4 below the top edge,
  // and the stem hangs 10 further down from the bar's middle.
  EXPECT_THAT(testing::Points(lines[0]),
              ElementsAreArray(std::vector<cadhost::Point>{{242.5, yt - 4}, {257.5, yt - 4}}));
  EXPECT_THAT(testing::Points(lines[1]),
              ElementsAreArray(std::vector<cadhost::Point>{{250, yt - 4}, {250, yt - 14}}));
  std::vector<cadhost::Text> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "交3-3′");
  EXPECT_EQ(texts[0].alignment_point, (cadhost::Point{250, yt - 3.5}));
  EXPECT_EQ(texts[0].halign, cadhost::HAlign::Center);
  EXPECT_EQ(texts[0].height, 3.5);
  EXPECT_EQ(texts[0].props.layer, "0");
  EXPECT_EQ(texts[1].text, "交5-5′");
}

TEST(BearingTest, QuadrantBearingOfTheAzimuth) {
  // The angle is measured from the nearer of north and south: 135 gives 180 - 135 = 45 east of
  // south, 300 gives 360 - 300 = 60 west of north. The number of decimals follows the input, so
  // "135.50" gives 44.50 while "135.5" gives 44.5. Plain double subtraction would not do: 360 -
  // 359.9 is not exactly 0.1. Text that is no number is still placed between N and the degree
  // sign.
  const std::vector<std::pair<std::string, std::string>> cases = {
      // cardinal points alone
      {"0", "N"},
      {"90", "E"},
      {"180", "S"},
      {"270", "W"},
      {"90.00", "E"},
      {"-0", "N"},
      // the four quadrants, the angle from north or south
      {"45", "N45°E"},
      {"135", "S45°E"},
      {"225", "S45°W"},
      {"300", "N60°W"},
      {"1", "N1°E"},
      {"91", "S89°E"},
      {"181", "S1°W"},
      {"271", "N89°W"},
      {"359", "N1°W"},
      // the written decimals, without floating-point noise
      {"89.5", "N89.5°E"},
      {"135.5", "S44.5°E"},
      {"135.50", "S44.50°E"},
      {"90.5", "S89.5°E"},
      {"180.1", "S0.1°W"},
      {"200.35", "S20.35°W"},
      {"359.9", "N0.1°W"},
      {"0.5", "N0.5°E"},
      {"269.99", "S89.99°W"},
      {"300.125", "N59.875°W"},
      {".5", "N0.5°E"},
      {"+045", "N45°E"},
      {" 135.5 ", "S44.5°E"},
      {"1.355e2", "S44.5°E"},
      // more digits than a 64-bit count of decimals holds, before an exponent or as leading zeros
      {"19" + std::string(100, '0') + "e-100", "N19°E"},
      {std::string(40, '0') + "45.5", "N45.5°E"},
      {"45.5" + std::string(40, '0'), "N45.5°E"},
      // outside a turn, or no number
      {"360", ""},
      {"-1", ""},
      {"-0.5", ""},
      {"400", ""},
      {"abc", "Nabc°"},
      {"", "N°"}};
  for (const auto& [azimuth, label] : cases) {
    EXPECT_EQ(Format_Bearing(azimuth), label) << azimuth;
  }
}

TEST_F(ProfileMarksTest, DirectionArrowWithBearing) {
  Use_Profile({.h_scale = 1, .v_scale = 0.5, .top = 130, .bottom = 80});
  // A different current layer is set first, so the checks for layer "0" below prove that the arrow
  // and its label do not simply inherit the current one.
  Set_Layer(ctx.session, "孔深高程");
  Write_Sibling(".-g", {"5,125", ",45", "10,", ""});
  Draw_Profile_Direction(ctx, 0, 0);
  std::vector<cadhost::LwPolyline> lines = Polylines();
  ASSERT_EQ(lines.size(), 2u);  // lines with an empty field draw nothing
  // The tick is centred on the top edge, y = (130 - 80) / 0.5 = 100, at x = 5 / 1. The second
  // polyline is the shaft, 22 long, ending in a barb on its upper side only.
  EXPECT_THAT(testing::Points(lines[0]), ElementsAreArray(std::vector<cadhost::Point>{{5, 104}, {5, 96}}));
  EXPECT_THAT(testing::Points(lines[1]),
              ElementsAreArray(std::vector<cadhost::Point>{{5, 100}, {27, 100}, {25, 101.5}}));
  EXPECT_EQ(lines[0].props.layer, "0");
  EXPECT_EQ(lines[1].props.layer, "0");
  std::vector<cadhost::Text> texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  // Azimuth 125 lies between east and south, so the label reads 180 - 125 = 55 from south.
  EXPECT_EQ(texts[0].text, "S55°E");
  EXPECT_EQ(texts[0].alignment_point, (cadhost::Point{15, 101}));
  EXPECT_EQ(texts[0].height, 3.2);
  // This comparison is exact, so even a small change in how the slant is computed fails here.
  EXPECT_EQ(texts[0].oblique, 0.17444444444444446);
  EXPECT_EQ(texts[0].props.layer, "0");
}

TEST_F(ProfileMarksTest, ReservoirLevelsByKind) {
  Use_Profile({.v_scale = 0.5, .top = 180, .bottom = 100, .origin_x = 10, .origin_y = 0});
  Write_Sibling(".-xw", {"175.00,0", "150,7", "120,", "130,4"});
  Draw_Reservoir_Levels(ctx, 10, 0);
  struct Expected {
    std::string label;
    cadhost::Point anchor;
  };
  // The y of an anchor comes from the level, (175 - 100) / 0.5 = 150, and its x from the kind in
  // the second field: 50 right of the origin for kind 0, 10 for kind 4, none for kind 7. Kind 7
  // also gets the bare number without unit or name. The level's text is kept as written, so
  // "175.00" does not become "175". The record "120," has no kind and draws nothing.
  const std::vector<Expected> expected = {
      {"175.00(m)设计洪水位", {60, 150}}, {"150", {10, 100}}, {"130(m)库水位", {20, 60}}};
  std::vector<cadhost::Text> texts = Texts();
  std::vector<cadhost::LwPolyline> lines = Polylines();
  ASSERT_EQ(texts.size(), expected.size());
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].label);
    const cadhost::Point p = expected[i].anchor;
    EXPECT_EQ(texts[i].text, expected[i].label);
    EXPECT_EQ(texts[i].insertion, (cadhost::Point{p.x + 5, p.y + 2}));
    EXPECT_EQ(texts[i].halign, cadhost::HAlign::Left);
    EXPECT_EQ(texts[i].height, 3);
    EXPECT_THAT(testing::Points(lines[i]),
                ElementsAreArray(std::vector<cadhost::Point>{{p.x - 5, p.y}, {p.x + 30, p.y}}));
  }
  // Without the symbol drawing only the symbols are missing.
  EXPECT_TRUE(Has_Diagnostic_For(ctx.Sys_Path() + "/block/sw.dwg"));
}

// Terrain line 0 is a V valley from (0, 80) down to (50, 40) and up to (100, 80) on the drawing.
TEST_F(ProfileMarksTest, ReservoirLevelsStandBetweenTheBanks) {
  Use_Profile({.v_scale = 0.5, .top = 180, .bottom = 80, .plot_length = 150});
  Write_Sibling(".-d0", {"0,120", "50,100", "100,120"});
  Write_Sibling(".-xw", {"110,3", "130,2", "90,4"});
  struct Case {
    bool on_ground;
    std::vector<cadhost::Point> lines[3];
    cadhost::Point labels[3];
  };
  // Level 110 is y = 60, which meets the valley sides at x = 25 and x = 75. Level 130 is y = 100,
  // above the highest ground at 80, so its line spans the full plot length of 150. Level 90 is y =
  // 20, below the valley floor at 40, so there is no water to bound and both modes draw the same
  // line. The first label moves from x = 35 to 40 when its line follows the banks.
  const Case cases[] = {
      // Water from bank to bank, above the whole ground across the profile, below it as before.
      {true,
       {{{25, 60}, {75, 60}}, {{0, 100}, {150, 100}}, {{5, 20}, {40, 20}}},
       {{40, 62}, {25, 102}, {15, 22}}},
      {false,
       {{{25, 60}, {60, 60}}, {{15, 100}, {50, 100}}, {{5, 20}, {40, 20}}},
       {{35, 62}, {25, 102}, {15, 22}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on_ground ? "on the ground" : "as written");
    // Both passes draw into the same document; without clearing it the second would find six lines
    // and six texts.
    Doc().model_space.clear();
    ctx.controls.Set_Checked(kLevelsOnGroundBox, c.on_ground);
    Draw_Reservoir_Levels(ctx, 0, 0);
    const std::vector<cadhost::LwPolyline> lines = Polylines();
    const std::vector<cadhost::Text> texts = Texts();
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(texts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_THAT(testing::Points(lines[i]), ElementsAreArray(c.lines[i])) << i;
      EXPECT_EQ(texts[i].insertion, c.labels[i]) << texts[i].text;
    }
  }
}

TEST(WaterSpanTest, NearestBanksAroundTheDeepestPoint) {
  // Two valleys: the water stands in the deeper one; a ground that never reaches the level on a
  // side runs the water to that end of the profile.
  const std::vector<cadhost::Point> ground = {{0, 50}, {10, 20}, {20, 45}, {30, 0}, {40, 30}, {50, 10}};
  // The deepest point is (30, 0). To its left the ground rises through 40 between (30, 0) and (20,
  // 45), 5/45 of the way from x = 20, about 21.11. To its right it peaks at 30, so the water runs
  // on to the given end, 60.
  const auto span = Find_Water_Span(ground, 40, -5, 60);
  ASSERT_TRUE(span);
  EXPECT_DOUBLE_EQ(span->left, 20 + 10 * (5.0 / 45));
  EXPECT_DOUBLE_EQ(span->right, 60);
  // A level equal to the deepest ground holds no water, and a single ground point is too little to
  // form a span even when the level is above it.
  EXPECT_FALSE(Find_Water_Span(ground, 0, -5, 60));
  EXPECT_FALSE(Find_Water_Span({{0, 0}}, 10, -5, 60));
}

TEST_F(ProfileMarksTest, ReservoirSymbolScale) {
  cadhost::Drawing symbol;
  cadhost::LwPolyline mark;
  mark.vertices = {{{0, 0}}, {{1, 1}}};
  symbol.model_space.push_back(mark);
  fs::create_directories(dir / "sys" / "block");
  // The symbol must exist before the levels are drawn. A DXF named sw is enough for it to be
  // found, although the diagnostic for a missing symbol names sw.dwg.
  ASSERT_TRUE(cadhost::Save_Dxf(symbol, (dir / "sys" / "block" / "sw.dxf").string()));
  Use_Profile({.v_scale = 0.5, .top = 180, .bottom = 100});
  Write_Sibling(".-xw", {"132,2"});
  Draw_Reservoir_Levels(ctx, 0, 0);
  std::vector<cadhost::BlockRef> refs = All<cadhost::BlockRef>();
  ASSERT_EQ(refs.size(), 1u);
  // Kind 2 stands 20 right of the origin and level 132 is (132 - 100) / 0.5 = 64 up. The symbol is
  // inserted at that anchor itself, without the label's offset, and is scaled unevenly: 6 across,
  // 10 up.
  EXPECT_EQ(refs[0].insertion, (cadhost::Point{20, 64}));
  EXPECT_EQ(refs[0].x_scale, 6);
  EXPECT_EQ(refs[0].y_scale, 10);
  EXPECT_EQ(refs[0].z_scale, 10);
  EXPECT_EQ(refs[0].block_name, "sw");
  EXPECT_NE(Find_Text("132(m)正常蓄水位"), nullptr);
}

TEST_F(ProfileMarksTest, ExcavationLineKeepsTheCurrentStyle) {
  Use_Profile({.h_scale = 0.5, .v_scale = 0.5, .top = 130, .bottom = 80});
  Write_Sibling(".-kw", {"10,100", "", "20,95", "30,100"});
  Draw_Excavation_Line(ctx, 0, 0);
  std::vector<cadhost::LwPolyline> lines = Polylines();
  ASSERT_EQ(lines.size(), 1u);
  // The three points join into one polyline: "10,100" becomes x = 10 / 0.5 = 20 and y = (100 - 80)
  // / 0.5 = 40.
  EXPECT_THAT(testing::Points(lines[0]),
              ElementsAreArray(std::vector<cadhost::Point>{{20, 40}, {40, 30}, {60, 40}}));
  EXPECT_EQ(lines[0].props.color, cadhost::kColorByLayer);
  EXPECT_EQ(lines[0].props.linetype, "ByLayer");
}

TEST_F(ProfileMarksTest, NoScaleDrawsNoMarkers) {
  Use_Profile({});
  // Positions are divided by these scales, so zero must stop the drawing before any coordinate is
  // computed. The three calls leave model space empty and three diagnostics behind.
  ctx.profile.h_scale = 0;
  ctx.profile.v_scale = 0;
  Write_Sibling(".-j", {"120,3"});
  Write_Sibling(".-g", {"5,125"});
  Write_Sibling(".-xw", {"120,1"});
  Draw_Intersecting_Profiles(ctx, 0, 0);
  Draw_Profile_Direction(ctx, 0, 0);
  Draw_Reservoir_Levels(ctx, 0, 0);
  EXPECT_TRUE(Doc().model_space.empty());
  EXPECT_EQ(ctx.diagnostics.size(), 3u);
}

}  // namespace
}  // namespace vever::profile
