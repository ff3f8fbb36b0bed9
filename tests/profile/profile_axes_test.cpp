/*
 * Draws the elevation rulers at the two ends of a profile and inserts the caption blocks beside
 * them, then measures what reached the model space. Use_Profile sets the scales and the extent
 * directly, without a profile file, and the Draw_ and Insert_ calls take their position from the
 * arguments and the heights from ctx.profile. The later tests take away the vertical scale or blow
 * up the height, to show which parts of the drawing survive.
 */
#include "profile/profile_axes.h"

#include <gmock/gmock.h>

#include "cadhost/dxf/dxf_writer.h"
#include "profile_fixture.h"

namespace vever::profile {
namespace {

using ::testing::ElementsAreArray;
using ::testing::Pair;
using testing::ProfileFixture;
using testing::ProfileSetup;

using AxesTest = ProfileFixture;

// A ruler and what it must show. Filled stretches are 10 long and start every 20 units; labels
// stand every 50 units and read bottom + offset * v_scale, so offset 50 above 80 gives 80 + 50 *
// 0.5 = 105.
struct RulerCase {
  double top, bottom, v_scale;
  std::vector<std::pair<double, double>> stretches;    // relative to origin_y
  std::vector<std::pair<double, std::string>> labels;  // offset, text
};

TEST_F(AxesTest, LeftRulerStretchesAndLabels) {
  // The heights are (top - bottom) / v_scale. At 45 the third stretch is cut at the ruler's end;
  // at exactly 100 the sixth has no length but is still expected.
  const std::vector<RulerCase> cases = {
      {97.5, 80, 0.5, {{0, 10}, {20, 30}}, {{0, "80"}}},             // height 35
      {102.5, 80, 0.5, {{0, 10}, {20, 30}, {40, 45}}, {{0, "80"}}},  // height 45, cut
      {130,
       80,
       0.5,
       {{0, 10}, {20, 30}, {40, 50}, {60, 70}, {80, 90}, {100, 100}},
       {{0, "80"}, {50, "105"}, {100, "130"}}},  // top labelled
      {0,
       -20,
       0.2,
       {{0, 10}, {20, 30}, {40, 50}, {60, 70}, {80, 90}, {100, 100}},
       {{0, "-20"}, {50, "-10"}, {100, "0"}}},  // negative bottom
  };
  for (const RulerCase& c : cases) {
    SCOPED_TRACE(c.top);
    // The cases share one drawing, so the ruler of the case before has to go or its lines would be
    // counted again.
    Doc().model_space.clear();
    Use_Profile({.v_scale = c.v_scale, .top = c.top, .bottom = c.bottom, .origin_x = 5, .origin_y = 7});
    const double y0 = 7;
    Draw_Elevation_Ruler(ctx, {5, y0, 5, y0 + ctx.profile.plot_height}, kLeftRuler);

    std::vector<cadhost::LwPolyline> lines = Polylines();
    ASSERT_FALSE(lines.empty());
    // The outline is the first polyline. It reaches one unit to the left of the given line and
    // repeats its first point to close.
    EXPECT_THAT(testing::Points(lines[0]),
                ElementsAreArray(std::vector<cadhost::Point>{{5, y0},
                                                             {5, y0 + ctx.profile.plot_height},
                                                             {4, y0 + ctx.profile.plot_height},
                                                             {4, y0},
                                                             {5, y0}}));
    std::vector<std::pair<double, double>> stretches;
    for (size_t i = 1; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i].vertices.size(), 2u);
      // A polyline of width 1 along x = 4.5 fills the ruler from 4 to 5.
      EXPECT_EQ(lines[i].vertices[0].p.x, 4.5);
      EXPECT_EQ(lines[i].vertices[0].start_width, 1);
      EXPECT_EQ(lines[i].vertices[0].end_width, 1);
      stretches.emplace_back(lines[i].vertices[0].p.y - y0, lines[i].vertices[1].p.y - y0);
    }
    EXPECT_EQ(stretches, c.stretches);

    std::vector<std::pair<double, std::string>> labels;
    for (const cadhost::Text& t : Texts()) {
      EXPECT_EQ(t.halign, cadhost::HAlign::Right);
      // Right-aligned text is placed by its alignment point, so the labels end at x = 3 and grow
      // away from the ruler.
      EXPECT_EQ(t.alignment_point.x, 3);
      EXPECT_EQ(t.height, 2.5);
      EXPECT_EQ(t.width_factor, 0.8);
      EXPECT_EQ(t.style, "FST");
      labels.emplace_back(t.alignment_point.y - y0, t.text);
    }
    EXPECT_EQ(labels, c.labels);
  }
}

TEST_F(AxesTest, RightRulerStandsAfterTheProfileWithLeftAlignedLabels) {
  Use_Profile({.top = 105, .bottom = 80, .origin_x = 10, .origin_y = 0, .plot_length = 150});
  Draw_Profile_Axes(ctx, 10, 0);
  std::vector<cadhost::LwPolyline> lines = Polylines();
  ASSERT_GE(lines.size(), 8u);  // two rulers of outline + three stretches
  EXPECT_EQ(lines[0].vertices[0].p, (cadhost::Point{10, 0}));
  // The profile ends at 10 + 150 = 160, so the right ruler covers 160 to 161 and its labels start
  // at 163. Its height is (105 - 80) / 0.5 = 50.
  EXPECT_EQ(lines[4].vertices[0].p, (cadhost::Point{161, 0}));
  EXPECT_EQ(lines[4].vertices[2].p, (cadhost::Point{160, 50}));
  EXPECT_EQ(lines[5].vertices[0].p, (cadhost::Point{160.5, 0}));
  std::vector<cadhost::Text> texts = Texts();
  ASSERT_EQ(texts.size(), 4u);  // 80 and 105 on each side
  EXPECT_EQ(texts[2].text, "80");
  EXPECT_EQ(texts[2].halign, cadhost::HAlign::Left);
  EXPECT_EQ(texts[2].insertion, (cadhost::Point{163, 0}));
  EXPECT_EQ(texts[3].text, "105");
}

// With nothing selected (-1) the caption is the same as for the first entry.
TEST_F(AxesTest, CaptionBlockFollowsCombo3) {
  const std::vector<std::pair<int, std::string>> cases = {
      {-1, "KR_GC_G.dwg"}, {0, "KR_GC_G.dwg"}, {1, "KR_GC_W.dwg"}, {2, "KR_GC_Z.dwg"}, {3, "KR_GC_H.dwg"}};
  Use_Profile({});
  for (const auto& [index, file] : cases) {
    SCOPED_TRACE(file);
    ctx.diagnostics.clear();
    ctx.controls.At("Combo3").list_index = index;
    Insert_Elevation_Captions(ctx, 0, 0);
    // No caption library here: both inserts fail and name the path they tried.
    ASSERT_EQ(ctx.diagnostics.size(), 2u);
    EXPECT_EQ(ctx.diagnostics[0].file, ctx.Tq_Path() + file);
    EXPECT_EQ(ctx.diagnostics[1].file, ctx.Tq_Path() + file);
  }
  EXPECT_TRUE(Doc().model_space.empty());
}

TEST_F(AxesTest, CaptionsStand16UnitsOutsideAtHalfHeight) {
  cadhost::Drawing block;
  cadhost::Text caption;
  caption.text = "黄海高程";
  block.model_space.push_back(caption);
  std::filesystem::create_directories(dir / "tq");
  // The block is saved as .dxf although index 3 asks for KR_GC_H.dwg; the insert is expected to
  // find it all the same.
  ASSERT_TRUE(cadhost::Save_Dxf(block, (dir / "tq" / "KR_GC_H.dxf").string()));
  ctx.controls.At("Combo3").list_index = 3;
  Use_Profile({.top = 130, .bottom = 80, .origin_x = 100, .origin_y = 40, .plot_length = 150});
  Insert_Elevation_Captions(ctx, 100, 40);
  std::vector<cadhost::BlockRef> refs = All<cadhost::BlockRef>();
  ASSERT_EQ(refs.size(), 2u) << (ctx.diagnostics.empty() ? "" : ctx.diagnostics[0].reason);
  // The captions stand at 100 - 16 = 84 and 100 + 150 + 16 = 266, at the height 40 + 100 / 2 = 90.
  EXPECT_EQ(refs[0].insertion, (cadhost::Point{84, 90}));
  EXPECT_EQ(refs[1].insertion, (cadhost::Point{266, 90}));
  EXPECT_EQ(refs[0].block_name, "KR_GC_H");
  EXPECT_EQ(refs[0].x_scale, 1);
  EXPECT_EQ(refs[0].rotation, 0);
}

TEST_F(AxesTest, NoVerticalScaleLosesOnlyTheCaptions) {
  Use_Profile({});
  // Zeroed only after Use_Profile, which divides by the scale. plot_height keeps its 100, so the
  // rulers still have an extent to draw.
  ctx.profile.v_scale = 0;
  ctx.controls.At("Combo3").list_index = 3;
  Draw_Profile_Axes(ctx, 0, 0);
  Insert_Elevation_Captions(ctx, 0, 0);
  EXPECT_TRUE(testing::All_Finite(Doc()));
  EXPECT_FALSE(Polylines().empty());
  ASSERT_EQ(ctx.diagnostics.size(), 2u);
  EXPECT_EQ(ctx.diagnostics[0].reason, "the profile has no valid scale");
}

TEST_F(AxesTest, ExtentBeyondAnySheetDrawsOnlyTheOutline) {
  Use_Profile({});
  ctx.profile.plot_height = 1e12;  // a scale of 1e-9 would give this
  // With a stretch every 20 units this height would need 5e10 polylines, so one diagnostic has to
  // take the place of the stretches and labels.
  Draw_Elevation_Ruler(ctx, {0, 0, 0, 1e12}, kLeftRuler);
  EXPECT_EQ(Polylines().size(), 1u);
  EXPECT_TRUE(Texts().empty());
  ASSERT_EQ(ctx.diagnostics.size(), 1u);
  EXPECT_THAT(ctx.diagnostics[0].reason, ::testing::HasSubstr("not drawable"));
}

}  // namespace
}  // namespace vever::profile
