// The column, the lithology layers (colours, hatches, edge bands), weathering zones and depth labels.
#include <gtest/gtest.h>

#include "borehole/depth_labels.h"
#include "borehole/hole_column.h"
#include "borehole/litho_fill.h"
#include "borehole/weathering_zones.h"
#include "borehole_fixture.h"
#include "draw/hole_coordinates.h"

namespace vever::borehole::testing {
namespace {

using cadhost::Point;

// Shared start for tests on a single hole with both scales 1 and the bottom at 0. Tests that need
// other layers write their own file over this one.
class ColumnItems : public BoreholeFixture {
 protected:
  void SetUp() override {
    BoreholeFixture::SetUp();
    Set_Holes({HoleData{}});  // ZK1 at X 100, top 100, depth 20: y(d) = 100 - d
    // A line holds the depth of a layer's bottom and its code, and a layer begins where the one
    // before ended: 0 to 2 gives y 100 to 98, then 2 to 5.5 gives y 98 to 94.5. The codes stand
    // first and second in litho_codes, and the tests expect colours 1 and 2.
    Write_Hole_File("ZK1", ".-c", {"2,qb01", "5.5,qb05"});
  }
};

TEST_F(ColumnItems, HoleCoordinatesPlaceDepthsAndRefuseUnplaceableHoles) {
  ctx.profile.origin_x = 10;
  ctx.profile.bottom = 40;
  ctx.profile.v_scale = 0.5;
  const auto at = draw::Find_Hole_Coordinates(ctx, 10, 5, 0);
  ASSERT_TRUE(at);
  EXPECT_DOUBLE_EQ(at->x, 110);
  // y is the origin plus (top - depth - bottom) / v_scale: 5 + 50 / 0.5 = 105 at depth 10. The 5
  // is the argument, since the profile's own origin_y stays 0.
  EXPECT_DOUBLE_EQ(at->Y(10), 5 + (100 - 10 - 40) / 0.5);
  EXPECT_DOUBLE_EQ(at->Y_Top(), 5 + 60 / 0.5);
  EXPECT_DOUBLE_EQ(at->Y_Bottom(), 5 + 40 / 0.5);

  EXPECT_FALSE(draw::Find_Hole_Coordinates(ctx, 10, 5, 1)) << "index outside the data set";
  ctx.boreholes.hole_top[0].clear();
  EXPECT_FALSE(draw::Find_Hole_Coordinates(ctx, 10, 5, 0)) << "a hole without .ZK has no top";
  // The top is put back so that the zero scale, by which Y would divide, is the only ground left
  // for refusal.
  ctx.boreholes.hole_top[0] = "100";
  ctx.profile.v_scale = 0;
  EXPECT_FALSE(draw::Find_Hole_Coordinates(ctx, 10, 5, 0)) << "no vertical scale";
}

TEST_F(ColumnItems, ColumnIsOpenAtTheTopWithThreeWideSegments) {
  Draw_Hole_Column(ctx, 0, 0, 0);
  const auto lines = Polylines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Points(lines[0]), (std::vector<Point>{{98, 100}, {98, 80}, {102, 80}, {102, 100}}));
  // A segment takes its widths from the vertex it starts at, so the last of the four vertices has
  // no width that counts.
  for (int s = 0; s < 3; ++s) {
    EXPECT_DOUBLE_EQ(lines[0].vertices[s].start_width, 0.2);
    EXPECT_DOUBLE_EQ(lines[0].vertices[s].end_width, 0.2);
  }
  EXPECT_FALSE(lines[0].closed);
}

TEST_F(ColumnItems, LithologyColoursFillEachLayerWithATickAtItsBottom) {
  Draw_Litho_Colors(ctx, 0, 0, 0);
  const auto lines = Polylines();
  ASSERT_EQ(lines.size(), 4u);
  struct Expected {
    std::vector<Point> points;
    double width;
    int color;
  };
  // A layer gives two polylines in this order: a fill, drawn as one line down the hole's x whose
  // width 4 covers 98 to 102, and a thin tick at the layer's bottom from the column's left edge to
  // its centre.
  const Expected expected[] = {{{{100, 100}, {100, 98}}, 4, 1},
                               {{{98, 98}, {100, 98}}, 0, cadhost::kColorByLayer},
                               {{{100, 98}, {100, 94.5}}, 4, 2},
                               {{{98, 94.5}, {100, 94.5}}, 0, cadhost::kColorByLayer}};
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Points(lines[k]), expected[k].points);
    EXPECT_DOUBLE_EQ(lines[k].vertices[0].start_width, expected[k].width);
    EXPECT_EQ(lines[k].props.color, expected[k].color);
    EXPECT_EQ(lines[k].props.layer, "1");
  }
}

TEST_F(ColumnItems, LithologyHatchUsesTheCodeAsPatternInsideItsBoundary) {
  Check("chk_zk(11)", false);
  Draw_Litho_Hatch(ctx, 0, 0, 0);
  const auto& ms = Doc().model_space;
  ASSERT_EQ(ms.size(), 4u);
  // Boundary and hatch alternate, one pair per layer; std::get throws if an entity of another type
  // stands at the index. The outline repeats its first point to close.
  const auto& boundary = std::get<cadhost::LwPolyline>(ms[0]);
  EXPECT_EQ(Points(boundary), (std::vector<Point>{{102, 100}, {102, 98}, {98, 98}, {98, 100}, {102, 100}}));
  EXPECT_EQ(boundary.props.layer, "zk");
  const auto& hatch = std::get<cadhost::Hatch>(ms[1]);
  EXPECT_EQ(hatch.pattern_name, "qb01");
  EXPECT_DOUBLE_EQ(hatch.pattern_scale, 10);
  EXPECT_EQ(hatch.props.color, 1);
  EXPECT_EQ(hatch.props.layer, "zk");
  EXPECT_TRUE(hatch.associative);
  ASSERT_EQ(hatch.loops.size(), 1u);
  EXPECT_FALSE(hatch.pattern_lines.empty());
  EXPECT_EQ(std::get<cadhost::Hatch>(ms[3]).pattern_name, "qb05");
  EXPECT_EQ(std::get<cadhost::Hatch>(ms[3]).props.color, 2);

  // Over the colour bands the pattern is drawn in colour 7, or it would vanish in its own colour.
  Doc().model_space.clear();
  Check("chk_zk(11)");
  Draw_Litho_Hatch(ctx, 0, 0, 0);
  for (const auto& hatch : Hatches()) EXPECT_EQ(hatch.props.color, 7);
}

TEST_F(ColumnItems, LithologyLinesWithoutDepthOrCodeAreSkipped) {
  // "4.5," and ",qb05" are skipped; "6x" draws to its leading number but is no depth as a
  // whole, so the next layer still begins at 2.
  Write_Hole_File("ZK1", ".-c", {"2,qb01", "4.5,", ",qb05", "6x,qb05", "8,qb01"});
  Draw_Litho_Colors(ctx, 0, 0, 0);
  const auto lines = Polylines();
  // Three of the five lines draw, each a fill and a tick, so the fills stand at even indices.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(Points(lines[2]), (std::vector<Point>{{100, 98}, {100, 94}}));  // 2 to 6 (lenient)
  EXPECT_EQ(Points(lines[4]), (std::vector<Point>{{100, 98}, {100, 92}}));  // still from 2
}

TEST_F(ColumnItems, MissingLayerFileOrPatternLosesOnlyWhatNeedsIt) {
  Write_Hole_File("ZK1", ".-c", {"2,qbXX", "5.5,qb05"});
  Draw_Litho_Hatch(ctx, 0, 0, 0);
  EXPECT_EQ(Hatches().size(), 1u) << "no qbXX.pat anywhere: that hatch alone is missing";
  // Both layers keep their boundary, since the outline needs no pattern file.
  EXPECT_EQ(Polylines().size(), 2u);
  EXPECT_FALSE(ctx.diagnostics.empty());

  Doc().model_space.clear();
  std::filesystem::remove(std::filesystem::path(ctx.zk_dir) / "ZK1.-c");
  Draw_Litho_Hatch(ctx, 0, 0, 0);
  Draw_Litho_Colors(ctx, 0, 0, 0);
  Draw_Edge_Fill(ctx, 0, 0, 0, true);
  EXPECT_TRUE(Doc().model_space.empty());
}

TEST_F(ColumnItems, EdgeBandsReachTheProfileEnds) {
  struct Case {
    const char* name;
    double hole_x;
    bool first;
    double xa, xb;
  };
  // For the first hole the band runs from the profile's start to the column's left edge, 100 - 2 =
  // 98; otherwise from the right edge, 102, to plot_length 300. At distance 0 the left edge lies
  // at -2, and the band is still drawn, backwards.
  const Case cases[] = {
      {"left band", 100, true, 0, 98},
      {"right band", 100, false, 102, 300},
      {"first hole at distance 0", 0, true, 0, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Doc().model_space.clear();
    ctx.boreholes.hole_x[0] = Number_Text(c.hole_x);
    Draw_Edge_Fill(ctx, 0, 0, 0, c.first);
    const auto& ms = Doc().model_space;
    // Two layers with three entities each: boundary, hatch, top edge.
    ASSERT_EQ(ms.size(), 6u);
    const auto& boundary = std::get<cadhost::LwPolyline>(ms[0]);
    EXPECT_EQ(Points(boundary),
              (std::vector<Point>{{c.xa, 100}, {c.xa, 98}, {c.xb, 98}, {c.xb, 100}, {c.xa, 100}}));
    EXPECT_EQ(boundary.props.layer, "1");
    const auto& hatch = std::get<cadhost::Hatch>(ms[1]);
    EXPECT_EQ(hatch.pattern_name, "qb01");
    EXPECT_EQ(hatch.props.layer, "3");
    EXPECT_EQ(hatch.props.color, 1);
    const auto& top_edge = std::get<cadhost::LwPolyline>(ms[2]);
    EXPECT_EQ(Points(top_edge), (std::vector<Point>{{c.xa, 100}, {c.xb, 100}}));
    EXPECT_EQ(top_edge.props.layer, "0");
    EXPECT_EQ(Points(std::get<cadhost::LwPolyline>(ms[5])), (std::vector<Point>{{c.xa, 98}, {c.xb, 98}}))
        << "the second band's top edge is the first layer's bottom";
  }
}

TEST_F(ColumnItems, WeatheringBandsSkipOverburdenAndKeepTheirDepths) {
  Write_Hole_File("ZK1", ".-g", {"3,f", "12,4", "20,2"});
  Draw_Weathering(ctx, 0, 0, 0);
  const auto lines = Polylines();
  const auto texts = Texts();
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(texts.size(), 2u);
  // The overburden line draws nothing but still moves the start to depth 3, hence y 97. The width
  // of 5 about x 102.5 covers 100 to 105.
  EXPECT_EQ(Points(lines[0]), (std::vector<Point>{{102.5, 97}, {102.5, 88}}));
  EXPECT_EQ(lines[0].props.color, 3);
  EXPECT_EQ(lines[0].props.layer, "1");
  EXPECT_DOUBLE_EQ(lines[0].vertices[0].start_width, 5);
  EXPECT_DOUBLE_EQ(lines[0].vertices[0].end_width, 5);
  EXPECT_EQ(texts[0].text, "全");
  // The label sits at the middle of the zone, (3 + 12) / 2 = 7.5, and 1 unit lower: y 91.5.
  EXPECT_TRUE(Near(Anchor(texts[0]), {102.5, 100 - 7.5 - 1}));
  EXPECT_EQ(texts[0].halign, cadhost::HAlign::Center);
  EXPECT_DOUBLE_EQ(texts[0].height, 1.5);
  // The slant is 15 degrees in radians with 3.14 for pi; a finer pi would differ by more than
  // EXPECT_DOUBLE_EQ allows.
  EXPECT_DOUBLE_EQ(texts[0].oblique, 15 * 3.14 / 180);
  EXPECT_EQ(texts[0].props.layer, "1");
  EXPECT_EQ(Points(lines[1]), (std::vector<Point>{{102.5, 88}, {102.5, 80}}));
  EXPECT_EQ(lines[1].props.color, 5);
  EXPECT_EQ(texts[1].text, "弱");
}

TEST_F(ColumnItems, WeatheringCodesOtherThanTheTableAndUpperCaseOverburden) {
  Write_Hole_File("ZK1", ".-g", {"2,F", "6,7", "", "9,1"});
  Draw_Weathering(ctx, 0, 0, 0);
  const auto lines = Polylines();
  const auto texts = Texts();
  ASSERT_EQ(lines.size(), 2u) << "F is overburden; a blank line is no zone";
  // A code outside the table still gets a band, in colour 9 and with the code itself as label.
  EXPECT_EQ(lines[0].props.color, 9);
  EXPECT_EQ(texts[0].text, "7");
  EXPECT_EQ(Points(lines[0]), (std::vector<Point>{{102.5, 98}, {102.5, 94}}));
  // The blank line leaves the start depth alone, so this zone runs on from 6 to 9.
  EXPECT_EQ(Points(lines[1]), (std::vector<Point>{{102.5, 94}, {102.5, 91}}));
  EXPECT_EQ(texts[1].text, "微");
}

TEST_F(ColumnItems, DepthLabelsGiveDepthAndElevationOfEachBoundary) {
  Draw_Depth_Labels(ctx, 0, 0, 0);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  // The text is depth, hyphen, elevation, with two decimals: 100 - 5.5 = 94.5 gives 5.50-94.50. It
  // starts 3 units right of the hole's x, level with the boundary.
  const struct {
    const char* text;
    Point at;
  } expected[] = {{"2.00-98.00", {103, 98}}, {"5.50-94.50", {103, 94.5}}};
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(texts[k].text, expected[k].text);
    EXPECT_TRUE(Near(texts[k].insertion, expected[k].at));
    EXPECT_EQ(texts[k].halign, cadhost::HAlign::Left);
    EXPECT_DOUBLE_EQ(texts[k].height, 2);
    EXPECT_DOUBLE_EQ(texts[k].width_factor, 0.8);
    EXPECT_EQ(texts[k].props.layer, "孔深高程");
  }
}

}  // namespace
}  // namespace vever::borehole::testing
