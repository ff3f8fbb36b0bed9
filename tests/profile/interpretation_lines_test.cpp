/*
 * Draws stratum and lithology boundaries, unit areas, permeability limits and the water table from
 * small sibling files, then reads back the polylines, hatches and texts left in the model space. A
 * typical test writes its files beside the profile, calls a Draw_ function on the shared ctx and
 * compares the result with coordinates worked out by hand, where y = (elevation - 80) / 0.5. SetUp
 * puts the linetypes and patterns on the support path before anything is drawn, and Set_Holes
 * fills the borehole set for the tests that depend on holes.
 */
#include "profile/interpretation_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "draw/guarded_entities.h"
#include "profile_fixture.h"

namespace vever::profile {
namespace {

using testing::ProfileFixture;
using vever::testing::Write_Lines;
namespace fs = std::filesystem;

// Twice the signed area of a closed loop (first point repeated).
double Loop_Area(const std::vector<cadhost::Point>& loop) {
  // The shoelace sum runs over consecutive pairs and does not close the loop itself, so without
  // the repeated first point the closing edge's term would be lost. A unit square gives 2 here and
  // 1 as the result.
  double twice = 0;
  for (std::size_t i = 1; i < loop.size(); ++i)
    twice += loop[i - 1].x * loop[i].y - loop[i].x * loop[i - 1].y;
  // The sign of the sum depends on the direction round the loop; fabs gives the same area for both
  // directions.
  return std::fabs(twice) / 2;
}

// Profile 1:1000 across and 1:500 up, elevations 80 to 130 drawn from y = 0 to 100, 150 long.
class InterpretationTest : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    Use_Profile({});
    const fs::path sys = dir / "sys";
    Write_Lines(sys / "lin" / "revuruv.lin",
                {"*Tcjx,t", "A,2.5,-1", "*Tsx3,w", "A,4,-0.8,0.8,-0.8", "*Tsx5,s",
                 "A,4,-0.8,0.8,-0.8,0.8,-0.8", "*Dxsw,w", "A,6,-1.5"});
    // One pattern file per code, with the code as both file name and pattern name, so a code read
    // from .-cu leads to its file.
    for (const char* code : {"sy01", "qb01"})
      Write_Lines(sys / "pat" / (std::string(code) + ".pat"),
                  {"*" + std::string(code) + ",x", "45, 0,0, 0,1"});
    // Our folders go ahead of the paths the host already has, so these files come first in the
    // list.
    auto& paths = ctx.session.acad_app->Preferences().support_paths;
    const std::vector<std::string> ours = {(sys / "lin").string(), (sys / "pat").string()};
    paths.insert(paths.begin(), ours.begin(), ours.end());
  }

  // Holes as the borehole set holds them: x in drawing units, collar and depth in metres.
  void Set_Holes(const std::vector<std::array<double, 3>>& holes) {
    // Starts from an empty set, so a second call replaces the holes. The vectors run in parallel:
    // entry i of each belongs to the same hole, and a hole at x = 30 is named ZK30.
    auto& set = ctx.boreholes;
    set = {};
    for (const auto& [x, top, depth] : holes) {
      set.hole_names.push_back("ZK" + Number_Text(x));
      set.hole_x.push_back(Number_Text(x));
      set.hole_top.push_back(Number_Text(top));
      set.hole_depth.push_back(Number_Text(depth));
      set.hole_type.push_back("1");
      set.hole_cpt_info.push_back("0");
    }
  }
};

// The hole bottoms are 120 - 20 = 100 m, 121 - 30 = 91 m and 120 - 5 = 115 m, so only the first
// two get down to 110 m. The solid stretch therefore runs from the left edge to x = 60, and the
// rest, on both sides of the short hole, is one inferred line.
TEST_F(InterpretationTest, BoundaryIsSolidWhereBothHolesReachItAndInferredElsewhere) {
  // The boundary lies at 110 m (y = 60); the hole at x = 100 ends at 115 m, above it.
  Set_Holes({{30, 120, 20}, {60, 121, 30}, {100, 120, 5}});
  Write_Sibling(".-b1", {"0,110", "150,110"});
  Write_Sibling(".-c1", {"0,118", "150,118"});  // every hole reaches it
  Draw_Boundary_Lines(ctx);
  const std::vector<cadhost::LwPolyline> lines = Polylines();
  ASSERT_EQ(lines.size(), 3u);
  // The lithology boundary first: thin, solid, across the whole profile.
  EXPECT_EQ(lines[0].vertices.front().start_width, 0);
  EXPECT_TRUE(base::Equal_Ignoring_Case(lines[0].props.linetype, "CONTINUOUS"));
  // Elevation 118 m stands at (118 - 80) / 0.5 = 76.
  EXPECT_EQ(lines[0].vertices.front().p, (cadhost::Point{0, 76}));
  EXPECT_EQ(lines[0].vertices.back().p, (cadhost::Point{150, 76}));
  struct Expected {
    double from, to;
    bool inferred;
  };
  std::vector<Expected> stratum;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const cadhost::LwPolyline& line = lines[k];
    stratum.push_back({line.vertices.front().p.x, line.vertices.back().p.x,
                       base::Equal_Ignoring_Case(line.props.linetype, "Tcjx")});
    // The last vertex of an open polyline starts no segment, so its width is left out of the
    // check.
    for (std::size_t i = 0; i + 1 < line.vertices.size(); ++i) EXPECT_EQ(line.vertices[i].start_width, 0.25);
  }
  ASSERT_EQ(stratum.size(), 2u);
  EXPECT_EQ(stratum[0].from, 0);
  EXPECT_EQ(stratum[0].to, 60);
  EXPECT_FALSE(stratum[0].inferred);
  EXPECT_EQ(stratum[1].from, 60);
  EXPECT_EQ(stratum[1].to, 150);
  EXPECT_TRUE(stratum[1].inferred);
  // The linetype has to be loaded into the drawing as well as named on the line.
  EXPECT_NE(Doc().Find_Linetype("Tcjx"), nullptr);
}

TEST_F(InterpretationTest, EveryLithologyUnitIsOneClosedHatchInsideTheProfile) {
  Set_Holes({{50, 120, 30}});
  Write_Sibling(".-d0", {"0,120", "150,125"});
  // Two boundaries divide the ground into three units. The fourth, empty code must bring neither a
  // hatch nor a diagnostic.
  Write_Sibling(".-cu", {"sy01", "qb01", "sy01", ""});
  // Edited by hand: boundary 2 starts above boundary 1 and ends below the profile's bottom.
  Write_Sibling(".-c1", {"150,100", "0,100"});
  // Boundary 1 lies at y = 40 and is listed from right to left. Boundary 2 falls from y = 60 at x
  // = 0 to y = -20 at x = 150, so it crosses boundary 1 at x = 37.5 and the profile's bottom at x
  // = 112.5.
  Write_Sibling(".-c2", {"0,110", "150,70"});
  Draw_Unit_Areas(ctx);
  const std::vector<cadhost::Hatch> hatches = Hatches();
  ASSERT_EQ(hatches.size(), 3u);
  EXPECT_EQ(hatches[0].pattern_name, "sy01");
  EXPECT_EQ(hatches[1].pattern_name, "qb01");
  EXPECT_EQ(hatches[2].pattern_name, "sy01");
  EXPECT_TRUE(Polylines().empty()) << "the hatch outlines are not left in the drawing";
  double total = 0;
  for (const cadhost::Hatch& hatch : hatches) {
    ASSERT_EQ(hatch.loops.size(), 1u);
    const auto& loop = hatch.loops[0].points;
    EXPECT_GE(loop.size(), 3u);  // the host took the outline as closed
    // The tolerance of 1e-9 allows for rounding where an outline is cut at the profile's edge.
    for (const cadhost::Point& p : loop) {
      EXPECT_GE(p.x, -1e-9);
      EXPECT_LE(p.x, 150 + 1e-9);
      EXPECT_GE(p.y, -1e-9);
      EXPECT_LE(p.y, 100 + 1e-9);
    }
    total += Loop_Area(loop);
  }
  // Together the areas cover the ground under the terrain (y 80 to 90) once, less the column: 4
  // wide, from the terrain (121.67 m at its axis) down to its bottom at 90 m (y = 20).
  const double under_terrain = 150 * (80 + 90) / 2.0;
  // The column is 83.33 - 20 = 63.33 high and takes 253.33 from 12750, which leaves 12496.67. An
  // overlap between areas would raise the sum and a gap would lower it.
  const double column = 4 * ((121.0 + 2.0 / 3 - 80) / 0.5 - 20);
  EXPECT_NEAR(total, under_terrain - column, 1e-6);
  // The streamed text is evaluated only when the expectation fails, so diagnostics[0] is not
  // touched while the list is empty.
  EXPECT_TRUE(ctx.diagnostics.empty()) << ctx.diagnostics[0].step << ": " << ctx.diagnostics[0].reason;
}

// A code such as Q$4^al is drawn as the separate texts Q, 4 and al, without its marks. The terrain
// lies at y = 90 and the boundary at y = 60, so the first code belongs between them and the second
// below 60.
TEST_F(InterpretationTest, StratumCodesStandInTheirAreasClearOfTheColumns) {
  Set_Holes({{75, 125, 40}});
  Write_Sibling(".-d0", {"0,125", "150,125"});
  Write_Sibling(".-bu", {"Q$4^al", "J$3"});
  Write_Sibling(".-b1", {"0,110", "150,110"});
  Draw_Unit_Areas(ctx);
  const auto* main = Find_Text("Q");
  const auto* second = Find_Text("J");
  // Stops the test here if a text is missing, since both pointers are dereferenced below.
  ASSERT_TRUE(main && second);
  ASSERT_TRUE(Find_Text("al") && Find_Text("4") && Find_Text("3"));
  EXPECT_GT(main->insertion.y, 60);  // between 110 m and the terrain at 125 m
  EXPECT_LT(main->insertion.y + main->height, 90);
  EXPECT_LT(second->insertion.y, 60);
  for (const auto* text : {main, second}) {
    // With the hole at x = 75, the insertion point has to be left of 61 or right of 93.
    EXPECT_TRUE(text->insertion.x < 75 - 12 - 2 || text->insertion.x > 75 + 18) << text->insertion.x;
    EXPECT_GE(text->insertion.x, 12);  // clear of the ruler
  }
  EXPECT_TRUE(Hatches().empty()) << "without .-cu nothing is hatched";
}

TEST_F(InterpretationTest, LimitsAndWaterTableTakeTheirLinetypes) {
  Write_Sibling(".-t3", {"30,100", "90,95"});
  Write_Sibling(".-t5", {"30,110", "90,108"});
  Write_Sibling(".-w", {"30,118", "90,116"});
  Draw_Permeability_Limits(ctx);
  Draw_Water_Table(ctx);
  const std::vector<cadhost::LwPolyline> lines = Polylines();
  ASSERT_EQ(lines.size(), 3u);
  // The Tsx5 line is expected before the Tsx3 line although .-t3 was written first: the order
  // comes from the drawing code, not from the files.
  EXPECT_TRUE(base::Equal_Ignoring_Case(lines[0].props.linetype, "Tsx5"));
  EXPECT_TRUE(base::Equal_Ignoring_Case(lines[1].props.linetype, "Tsx3"));
  EXPECT_TRUE(base::Equal_Ignoring_Case(lines[2].props.linetype, "Dxsw"));
  EXPECT_EQ(lines[2].props.color, kWaterTableColor);
  EXPECT_EQ(lines[2].vertices[1].p, (cadhost::Point{90, 72}));
}

// A hole is set and all four boxes are checked, so the absent sibling files are what leaves the
// drawing empty. An absent file counts as data the profile does not have: no diagnostic and no
// message to the user.
TEST_F(InterpretationTest, MissingFilesDrawNothingAndAreNoError) {
  Set_Holes({{50, 120, 30}});
  for (const char* box : {kBoundaryBox, kFillBox, kPermeabilityBox, kWaterTableBox})
    ctx.controls.Set_Checked(box, true);
  Draw_Checked_Interpretation(ctx);
  EXPECT_TRUE(Doc().model_space.empty());
  EXPECT_TRUE(ctx.diagnostics.empty()) << ctx.diagnostics[0].step << ": " << ctx.diagnostics[0].reason;
  EXPECT_TRUE(ui.Events().empty());
}

TEST_F(InterpretationTest, AreasGoBeneathTheLines) {
  for (const char* box : {kBoundaryBox, kFillBox}) ctx.controls.Set_Checked(box, true);
  Write_Sibling(".-d0", {"0,120", "150,120"});
  Write_Sibling(".-cu", {"sy01", "qb01"});
  Write_Sibling(".-c1", {"0,100", "150,100"});
  // This line enters the model space before the hatches, so they can only come to stand ahead of
  // it by being reordered.
  draw::Add_Polyline(ctx, "a line drawn before", {{0, 80}, {150, 80}});
  Draw_Checked_Interpretation(ctx);
  // The order is read after this call. Entities earlier in the list lie beneath later ones, so
  // both hatches have to precede both polylines.
  draw::Settle_Draw_Order(ctx);
  const auto& space = Doc().model_space;
  ASSERT_EQ(space.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<cadhost::Hatch>(space[0]));
  EXPECT_TRUE(std::holds_alternative<cadhost::Hatch>(space[1]));
  EXPECT_TRUE(std::holds_alternative<cadhost::LwPolyline>(space[2]));
  EXPECT_TRUE(std::holds_alternative<cadhost::LwPolyline>(space[3]));
}

}  // namespace
}  // namespace vever::profile
