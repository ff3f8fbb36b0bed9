// Cone penetration curves beside a CPT hole and their scale bar.
#include "profile/cpt_curves.h"

#include <gtest/gtest.h>

#include "borehole_fixture.h"

namespace vever::borehole::testing {
namespace {

using cadhost::Point;

// One CPT hole with y = (50 - depth - bottom) / 0.2. A cpt_info of 20 gives s = 100 / 20 = 5 units
// per MPa of resistance and s / 10 = 0.5 per kPa of friction, counted from x 101, 1 unit right of
// the hole.
class CptCurves : public BoreholeFixture {
 protected:
  void SetUp() override {
    BoreholeFixture::SetUp();
    ctx.profile.v_scale = 0.2;
    HoleData hole;
    hole.name = "CPT1";
    hole.top = 50;
    hole.type = "6";
    hole.cpt_info = "20";
    Set_Holes({hole});
    // One line here lacks its depth, and one in the friction file lacks its value, so resistance
    // keeps two readings and friction one, too few for a curve.
    Write_Hole_File("CPT1", ".-j", {"2.5,4", ",7", "5,3"});
    Write_Hole_File("CPT1", ".-j1", {"2.5,60", "5,"});
    for (int box = 1; box <= 5; ++box) Check("Check1(" + std::to_string(box) + ")", box <= 3);
  }

  // Finds a two-point polyline by its ends in drawing order, so b to a does not match. The pointer
  // leads into the model space and must not be used after that is cleared.
  const cadhost::LwPolyline* Line_Through(Point a, Point b) {
    for (const auto& e : Doc().model_space) {
      const auto* line = std::get_if<cadhost::LwPolyline>(&e);
      if (line && line->vertices.size() == 2 && Near(line->vertices[0].p, a) &&
          Near(line->vertices[1].p, b)) {
        return line;
      }
    }
    return nullptr;
  }
};

TEST(CptScale, RoundUpMaximum) {
  const struct {
    // The result is the next step above the maximum, not the maximum itself: 8 gives 10, but 10
    // gives 20 and 100 gives 200. Without a positive value it is 10.
    std::vector<double> values;
    double expected;
  } cases[] = {{{0, 8}, 10},     {{0, 9.99}, 10}, {{0, 10}, 20},     {{0, 30}, 40}, {{25, 31}, 40},
               {{0, 99.9}, 100}, {{0, 100}, 200}, {{0, 123.4}, 200}, {{-5}, 10},    {{}, 10}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(profile::Round_Up_Maximum(c.values), c.expected) << ::testing::PrintToString(c.values);
  }
}

TEST_F(CptCurves, ScaleBarRowLiesUnderTheBoreholeRows) {
  // Check1(1), (2) and (5) add no rows to the bar; the borehole rows end at -30, or -40 with
  // Check1(4), and the scale-bar row starts there.
  const struct {
    bool boxes[5];
    double expected;
  } cases[] = {{{true, true, true, false, false}, -30},
               {{false, false, true, true, true}, -40},
               {{true, false, true, false, true}, -30},
               {{true, true, false, true, true}, 0}};
  // With Check1(3) off the offset is 0 even though Check1(4) is on.
  for (const auto& c : cases) {
    for (int box = 1; box <= 5; ++box) Check("Check1(" + std::to_string(box) + ")", c.boxes[box - 1]);
    EXPECT_DOUBLE_EQ(profile::Get_Cpt_Row_Offset(ctx), c.expected);
  }
}

TEST_F(CptCurves, CurvesFollowDepthAtTheProfileScale) {
  profile::Draw_Cpt_Curves(ctx, 0, 0, 0);
  const auto lines = Polylines();
  ASSERT_GE(lines.size(), 2u);
  // The first reading gives x 101 + 4 * 5 = 121 and y (50 - 2.5) / 0.2 = 237.5.
  EXPECT_EQ(Points(lines[0]), (std::vector<Point>{{121, 237.5}, {116, 225}})) << "the line ,7 is skipped";
  EXPECT_EQ(lines[0].props.color, 1);
  // The friction file has one kept line: no curve, but the scale bar still follows.
  ASSERT_FALSE(ctx.diagnostics.empty());

  Write_Hole_File("CPT1", ".-j1", {"2.5,60", "5,20"});
  Doc().model_space.clear();
  profile::Draw_Cpt_Curves(ctx, 0, 0, 0);
  const auto again = Polylines();
  // Resistance is drawn first, so friction has index 1; 60 kPa lies at 101 + 60 * 0.5 = 131.
  EXPECT_EQ(Points(again[1]), (std::vector<Point>{{131, 237.5}, {111, 225}}));
  EXPECT_EQ(again[1].props.color, 3);
  EXPECT_EQ(again[1].props.linetype, "DASHED");
  EXPECT_DOUBLE_EQ(again[1].props.linetype_scale, 0.5);
}

TEST_F(CptCurves, CurvesStandOnTheProfileBottomAndNeedTheHoleTop) {
  ctx.profile.bottom = 10;
  profile::Draw_Cpt_Curves(ctx, 0, 0, 0);
  // Raising the bottom by 10 lowers the curve by 10 / 0.2 = 50.
  EXPECT_NE(Line_Through({121, 187.5}, {116, 175}), nullptr);

  // A hole that cannot be placed gets no curves, only its scale bar, and says why.
  Doc().model_space.clear();
  // The first drawing has already reported the friction file's single reading, which would
  // otherwise stand at index 0 below.
  ctx.diagnostics.clear();
  ctx.boreholes.hole_top[0].clear();
  profile::Draw_Cpt_Curves(ctx, 0, 0, 0);
  // These are the points the curve would have if the missing top were read as 0: (0 - 2.5 - 10) /
  // 0.2 = -62.5.
  EXPECT_EQ(Line_Through({121, -62.5}, {116, -75}), nullptr);
  EXPECT_NE(Line_Through({101, -34}, {141, -34}), nullptr) << "scale bar axis";
  ASSERT_FALSE(ctx.diagnostics.empty());
  EXPECT_EQ(ctx.diagnostics[0].reason, "the hole has no position or top elevation");
}

TEST_F(CptCurves, ScaleBarReadsBothCurves) {
  profile::Draw_Cpt_Curves(ctx, 0, 0, 0);
  // Widths 20 and 30 round up to 30 and 40; b = origin + 1 + hole_x; the row starts at -30.
  const double top = -30;
  const double b = 101;
  ASSERT_NE(Line_Through({b, top - 4}, {b + 40, top - 4}), nullptr) << "axis";
  const auto* resistance_key = Line_Through({b, top - 0.5}, {b + 10, top - 0.5});
  ASSERT_NE(resistance_key, nullptr);
  EXPECT_EQ(resistance_key->props.color, 1);
  const auto* friction_key = Line_Through({b, top - 7.5}, {b + 10, top - 7.5});
  ASSERT_NE(friction_key, nullptr);
  EXPECT_EQ(friction_key->props.color, 3);
  EXPECT_EQ(friction_key->props.linetype, "DASHED");
  // The axis is as long as the larger rounded width, 40, with a tick every 10 units.
  for (int v = 0; v <= 40; v += 10)
    EXPECT_NE(Line_Through({b + v, top - 3.5}, {b + v, top - 4.5}), nullptr) << v;
  EXPECT_EQ(Line_Through({b + 50, top - 3.5}, {b + 50, top - 4.5}), nullptr);

  // A reading is the distance turned back into a value: 10 units are 10 / 5 = 2 MPa or 10 / 0.5 =
  // 20 kPa. The captions start 3 units past the axis.
  const struct {
    const char* text;
    Point at;
  } readings[] = {{"0", {b, top - 3.5}},
                  {"2", {b + 10, top - 3.5}},
                  {"8", {b + 40, top - 3.5}},
                  {"20", {b + 10, top - 7.5}},
                  {"80", {b + 40, top - 7.5}},
                  {"端阻(MPa)", {b + 43, top - 3.5}},
                  {"侧阻(kPa)", {b + 43, top - 7.5}}};
  for (const auto& r : readings) {
    const cadhost::Text* t = Find_Text(r.text);
    ASSERT_NE(t, nullptr) << r.text;
    EXPECT_TRUE(Near(Anchor(*t), r.at)) << r.text;
    EXPECT_DOUBLE_EQ(t->height, 2);
    EXPECT_DOUBLE_EQ(t->width_factor, 0.85);
  }
  EXPECT_EQ(Find_Text("端阻(MPa)")->halign, cadhost::HAlign::Left);
  EXPECT_EQ(Find_Text("8")->halign, cadhost::HAlign::Center);
}

TEST_F(CptCurves, ReadingsKeepOneDecimalOnlyWhereNeeded) {
  ctx.boreholes.hole_cpt_info[0] = "8";  // s = 12.5: 10 units read 0.8 MPa and 8 kPa
  profile::Draw_Cpt_Curves(ctx, 0, 0, 0);
  EXPECT_NE(Find_Text("0.8"), nullptr);
  EXPECT_NE(Find_Text("1.6"), nullptr);
  // This is the friction reading at 10 units, a whole number and so written without a decimal.
  EXPECT_NE(Find_Text("8"), nullptr);
}

TEST_F(CptCurves, HolesWithoutCurvesOrWithoutAScaleDrawNothing) {
  const struct {
    const char* name;
    const char* type;
    const char* scale;
  } cases[] = {{"not a CPT hole", "1", "20"},
               {"scale 0", "6", "0"},
               {"scale not a number", "6", "abc"},
               {"no scale", "6", ""}};
  // The first case has a good scale but the wrong type, the others type 6 without a usable scale.
  // Nothing is cleared in between, since no case may draw.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ctx.boreholes.hole_type[0] = c.type;
    ctx.boreholes.hole_cpt_info[0] = c.scale;
    profile::Draw_Cpt_Curves(ctx, 0, 0, 0);
    EXPECT_TRUE(Doc().model_space.empty());
  }
}

TEST_F(CptCurves, HoleWithoutFilesStillGetsItsShortestScaleBar) {
  std::filesystem::remove_all(ctx.zk_dir);
  profile::Draw_Cpt_Curves(ctx, 0, 0, 0);
  // Without readings there is no curve width to measure, yet the axis is still 40 units long.
  EXPECT_NE(Line_Through({101, -34}, {141, -34}), nullptr);
  EXPECT_NE(Find_Text("端阻(MPa)"), nullptr);
}

}  // namespace
}  // namespace vever::borehole::testing
