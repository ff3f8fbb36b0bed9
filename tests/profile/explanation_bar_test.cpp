/*
 * Checks the bar under a profile by reading back what was drawn: the distance or chainage scale,
 * the spacing between holes, the table rows for each hole and the row for the cone penetration
 * scale. Each test sets the profile scale and the option boxes, supplies holes through files or
 * directly in ctx.boreholes, draws into the model space and compares coordinates and texts.
 * Drawing adds to the model space, so a test that draws several cases clears it in between.
 * Distances in metres are drawing units times h_scale.
 */
#include "profile/explanation_bar.h"

#include <gmock/gmock.h>

#include "profile/cpt_curves.h"
#include "profile_fixture.h"

namespace vever::profile {
namespace {

using testing::ProfileFixture;
namespace fs = std::filesystem;
using ::testing::ElementsAreArray;

class ExplanationBarTest : public ProfileFixture {
 protected:
  // Labels of the label row (baseline 5 below the origin): x and text.
  std::vector<std::pair<double, std::string>> Row_Labels() {
    // The exact y is the filter: it keeps out the row title, which sits at -4, and the texts of
    // the rows further down. It holds only while the bar is drawn with its origin at y = 0.
    std::vector<std::pair<double, std::string>> labels;
    for (const cadhost::Text& t : Texts()) {
      if (t.alignment_point.y == -5) labels.emplace_back(t.alignment_point.x, t.text);
    }
    return labels;
  }

  // x and length of the ticks hanging from the base line.
  std::vector<std::pair<double, double>> Ticks() {
    std::vector<std::pair<double, double>> ticks;
    for (const cadhost::LwPolyline& l : Polylines()) {
      // A tick is a vertical line of two points starting at y = 0. This leaves out the base line,
      // whose ends differ in x, and the frame, which has five points. Ticks hang downwards, so y
      // is negated to give a positive length.
      if (l.vertices.size() == 2 && l.vertices[0].p.y == 0 && l.vertices[0].p.x == l.vertices[1].p.x) {
        ticks.emplace_back(l.vertices[0].p.x, -l.vertices[1].p.y);
      }
    }
    return ticks;
  }

  // Fills the hole arrays without any files. Index i in all four describes one hole, and the
  // values stay text, which lets a test pass an unreadable or empty number.
  void Use_Holes(std::vector<std::string> names, std::vector<std::string> x, std::vector<std::string> top,
                 std::vector<std::string> depth) {
    ctx.boreholes.hole_names = std::move(names);
    ctx.boreholes.hole_x = std::move(x);
    ctx.boreholes.hole_top = std::move(top);
    ctx.boreholes.hole_depth = std::move(depth);
  }
};

TEST_F(ExplanationBarTest, DistanceLabelsEvery50UnitsAndAtTheEnd) {
  struct Case {
    double plot_length, h_scale;
    std::vector<std::pair<double, std::string>> labels;
  };
  // A label is x times h_scale, rounded to whole metres: 237.4 * 0.5 = 118.7 gives "119". The end
  // is labelled separately from the steps, so at length 250 the step and the end both write "250".
  const std::vector<Case> cases = {
      {237.4, 0.5, {{0, "0"}, {50, "25"}, {100, "50"}, {150, "75"}, {200, "100"}, {237.4, "119"}}},
      {250, 1, {{0, "0"}, {50, "50"}, {100, "100"}, {150, "150"}, {200, "200"}, {250, "250"}, {250, "250"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plot_length);
    Doc().model_space.clear();
    Use_Profile({.h_scale = c.h_scale, .plot_length = c.plot_length});
    // Option1(0) selects distance labels and Option1(1) chainage labels; both are set so that the
    // outcome does not hang on their defaults.
    ctx.controls.Set_Checked("Option1(0)", true);
    ctx.controls.Set_Checked("Option1(1)", false);
    Draw_Explanation_Bar(ctx, 0, 0);
    EXPECT_EQ(Row_Labels(), c.labels);
    for (const cadhost::Text& t : Texts()) {
      EXPECT_EQ(t.height, 2.5);
      EXPECT_EQ(t.width_factor, 0.8);
      EXPECT_EQ(t.style, "FST");
    }
  }
}

TEST_F(ExplanationBarTest, BaseLineAndLongTicks) {
  Use_Profile({.h_scale = 0.5, .plot_length = 237.4});
  ctx.controls.Set_Checked("Option1(0)", false);
  ctx.controls.Set_Checked("Option1(1)", false);
  Draw_Explanation_Bar(ctx, 0, 0);  // neither label option: line and ticks only
  std::vector<cadhost::LwPolyline> lines = Polylines();
  ASSERT_FALSE(lines.empty());
  // The base line is drawn first and runs 1 unit past the plot length of 237.4.
  EXPECT_THAT(testing::Points(lines[0]), ElementsAreArray(std::vector<cadhost::Point>{{0, 0}, {238.4, 0}}));
  std::vector<std::pair<double, double>> long_ticks;
  for (auto [x, length] : Ticks()) {
    if (length == 1.5)
      long_ticks.emplace_back(x, length);
    else
      EXPECT_EQ(length, 1) << x;
  }
  // Long ticks stand where the distance labels would, every 50 units and at the end; the ones in
  // between are 1 unit long.
  EXPECT_EQ(long_ticks, (std::vector<std::pair<double, double>>{
                            {0, 1.5}, {50, 1.5}, {100, 1.5}, {150, 1.5}, {200, 1.5}, {237.4, 1.5}}));
  EXPECT_EQ(Ticks().size(), 25u);  // 0 to 230 every 10, and the end
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ExplanationBarTest, ChainageLabelsFollowTheDirection) {
  struct Case {
    int start, dir;
    std::vector<std::pair<double, std::string>> first_labels;
    std::string end_label;
  };
  // The chainage is the start plus or minus x times h_scale. Running down from 1200, x = 20 is 10
  // m along and reads 1+190, and the end at x = 100 reads 1+150.
  const std::vector<Case> cases = {
      {1200, -1, {{0, "1+200"}, {20, "1+190"}, {40, "1+180"}}, "1+150"},
      {0, 1, {{0, "0+000"}, {20, "0+010"}, {40, "0+020"}}, "0+050"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    Doc().model_space.clear();
    Use_Profile({.h_scale = 0.5, .plot_length = 100});
    // Labels follow this value: the first case starts at 1+200 although Text13(0) says 0+000.
    ctx.profile.chainage_start = c.start;
    ctx.profile.chainage_dir = static_cast<std::int16_t>(c.dir);
    ctx.controls.Set_Checked("Option1(0)", false);
    ctx.controls.Set_Checked("Option1(1)", true);
    ctx.controls.Set_Text("Text13(0)", "0+000");
    Draw_Explanation_Bar(ctx, 0, 0);
    std::vector<std::pair<double, std::string>> labels = Row_Labels();
    ASSERT_EQ(labels.size(), 7u);  // 0 to 100 every 20, and the end
    EXPECT_EQ(std::vector(labels.begin(), labels.begin() + 3), c.first_labels);
    EXPECT_EQ(labels.back(), (std::pair<double, std::string>{100, c.end_label}));
    const cadhost::Text* title = Find_Text("水平距离(m)");
    ASSERT_NE(title, nullptr);
    // Halfway across the title cell, which spans x = -23 to 0.
    EXPECT_EQ(title->alignment_point, (cadhost::Point{-11.5, -4}));
    EXPECT_EQ(title->width_factor, 0.85);
    // The frame is found by drawing order, as the last polyline but one, so drawing anything more
    // after it shifts this index.
    EXPECT_THAT(
        testing::Points(Polylines().at(Polylines().size() - 2)),
        ElementsAreArray(std::vector<cadhost::Point>{{-23, 0}, {-23, -6}, {100, -6}, {100, 0}, {-23, 0}}));
  }
}

TEST_F(ExplanationBarTest, SpacingRow) {
  Use_Profile({.h_scale = 0.5});
  // A single hole has no neighbour to measure to, so not even its vertical line is drawn.
  Use_Holes({"ZK1"}, {"20"}, {"120"}, {"30"});
  Draw_Spacing_Row(ctx, 0, 0, -10);
  EXPECT_TRUE(Doc().model_space.empty());

  // 8 units apart: each half shrinks to 2 units from its hole towards the other.
  Use_Holes({"ZK1", "ZK2", "ZK3"}, {"20", "28", "68"}, {"1", "1", "1"}, {"1", "1", "1"});
  Draw_Spacing_Row(ctx, 10, 0, -10);
  std::vector<std::vector<cadhost::Point>> lines;
  for (const cadhost::LwPolyline& l : Polylines()) lines.push_back(testing::Points(l));
  // The origin 10 moves the holes to x = 30, 38 and 78. In the 40 unit gap each half is 15 long
  // and leaves 10 free for the text; in the 8 unit gap the halves are 2 long. Each gap draws the
  // vertical lines at both its ends, which is why the one at 38 appears twice.
  const std::vector<std::vector<cadhost::Point>> expected = {
      {{30, -13}, {32, -13}}, {{36, -13}, {38, -13}}, {{30, -10}, {30, -15}}, {{38, -10}, {38, -15}},
      {{38, -13}, {53, -13}}, {{63, -13}, {78, -13}}, {{38, -10}, {38, -15}}, {{78, -10}, {78, -15}}};
  EXPECT_EQ(lines, expected);
  std::vector<cadhost::Text> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  // 8 units * 0.5 gives 4.00 m, centred between the holes at x = 34.
  EXPECT_EQ(texts[0].text, "4.00");
  EXPECT_EQ(texts[0].alignment_point, (cadhost::Point{34, -14}));
  EXPECT_EQ(texts[0].halign, cadhost::HAlign::Center);
  EXPECT_EQ(texts[0].height, 2.5);
  EXPECT_EQ(texts[1].text, "20.00");
}

TEST_F(ExplanationBarTest, BoreholeRowsFourOrSix) {
  Use_Profile({.h_scale = 0.5, .plot_length = 150});
  ctx.profile.chainage_start = 1200;
  ctx.profile.chainage_dir = -1;
  // Positions here are in metres, so at scale 0.5 the holes at 10 and 40 are drawn at x = 20 and
  // 80.
  testing::Write_Lines(ctx.pm_base + ".-k", {"ZK1", "10", "", "ZK2", "40", ""});
  testing::Write_Lines(fs::path(ctx.zk_dir) / "ZK1.ZK", {"ZK1,1", "30.5", "120.45", "", "0", "", ""});
  testing::Write_Lines(fs::path(ctx.zk_dir) / "ZK2.ZK", {"ZK2,1", "12", "118", "", "0", "", ""});
  const std::vector<const char*> titles = {"钻孔间距(米)", "钻孔编号", "孔口高程(米)",
                                           "钻孔深度(米)", "水平桩号", "工程地质分段"};
  for (int rows : {4, 6}) {
    SCOPED_TRACE(rows);
    Doc().model_space.clear();
    // This box adds the last two rows, chainage and section; the first four are drawn either way.
    ctx.controls.Set_Checked("Check1(4)", rows == 6);
    Draw_Borehole_Rows(ctx);
    for (int k = 0; k < 6; ++k) {
      const cadhost::Text* title = Find_Text(titles[k]);
      if (k >= rows) {
        EXPECT_EQ(title, nullptr) << titles[k];
        continue;
      }
      ASSERT_NE(title, nullptr) << titles[k];
      // Rows are 5 high starting at y = -10, with the text baseline 4 below the top of its row.
      // Row k = 1 therefore has its texts at -19.
      EXPECT_EQ(title->alignment_point, (cadhost::Point{-11.5, -10.0 - 5 * k - 4}));
    }
    const std::vector<std::pair<std::string, cadhost::Point>> hole_texts = {
        {"ZK1", {20, -19}}, {"120.45", {20, -24}}, {"30.50", {20, -29}},
        {"ZK2", {80, -19}}, {"118.00", {80, -24}}, {"12.00", {80, -29}}};
    for (const auto& [text, at] : hole_texts) {
      const cadhost::Text* t = Find_Text(text);
      ASSERT_NE(t, nullptr) << text;
      EXPECT_EQ(t->alignment_point, at) << text;
      EXPECT_EQ(t->height, 3);
    }
    // 1200 less the hole's 10 m is 1+190. The text must be absent with four rows, where that row
    // does not exist.
    const cadhost::Text* chainage = Find_Text("1+190");
    if (rows == 6) {
      ASSERT_NE(chainage, nullptr);
      EXPECT_EQ(chainage->alignment_point, (cadhost::Point{20, -34}));
      EXPECT_NE(Find_Text("1+160"), nullptr);
    } else {
      EXPECT_EQ(chainage, nullptr);
    }
    EXPECT_NE(Find_Text("30.00"), nullptr);  // the spacing of 60 units
  }
}

// A CPT hole's scale bar stays inside the framed row "静力触探" under the borehole rows: no
// reading or key crosses the hole names, elevations or depths.
TEST_F(ExplanationBarTest, ConePenetrationScaleBarHasItsOwnRow) {
  Use_Profile({.h_scale = 0.5, .plot_length = 150});
  testing::Write_Lines(ctx.pm_base + ".-k", {"J1", "10", ""});
  testing::Write_Lines(fs::path(ctx.zk_dir) / "J1.ZK", {"J1,6", "12", "81.3", "", "50", "", ""});
  ctx.controls.Set_Checked("Check1(3)", true);
  for (bool six : {false, true}) {
    SCOPED_TRACE(six);
    Doc().model_space.clear();
    ctx.controls.Set_Checked("Check1(4)", six);
    Draw_Borehole_Rows(ctx);
    // Remembers where the rows end, so the limits below are applied to the scale bar alone.
    const std::size_t rows_end = Doc().model_space.size();
    profile::Draw_Cpt_Scale_Bar(ctx, 1, 0, profile::Get_Cpt_Row_Offset(ctx), 40, 2, 0);
    // Four rows of 5 below y = -10 end at -30, six at -40. The scale bar has to move down with
    // them, which is what Get_Cpt_Row_Offset provides.
    const double rows_bottom = six ? -40 : -30;
    const cadhost::Text* title = Find_Text("静力触探");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->alignment_point, (cadhost::Point{-11.5, rows_bottom - 4}));
    // Without this an empty scale bar would pass, as the loop below would have nothing to check.
    ASSERT_GT(Doc().model_space.size(), rows_end);
    for (std::size_t i = rows_end; i < Doc().model_space.size(); ++i) {
      const cadhost::Entity& e = Doc().model_space[i];
      std::vector<cadhost::Point> points;
      if (const auto* t = std::get_if<cadhost::Text>(&e)) {
        const cadhost::Point at = testing::Anchor(*t);
        // The baseline and the top of the letters are both tested, because a text can start inside
        // the row and still reach into the one above.
        points = {at, cadhost::Point{at.x, at.y + t->height}};
      }
      if (const auto* l = std::get_if<cadhost::LwPolyline>(&e)) points = testing::Points(*l);
      for (const cadhost::Point p : points) {
        EXPECT_LE(p.y, rows_bottom);
        EXPECT_GE(p.y, rows_bottom - kCptRowHeight);
      }
    }
  }
}

TEST_F(ExplanationBarTest, HoleWithoutPositionLosesItsTexts) {
  Use_Profile({});
  // ZK2 has an unreadable position, so none of its texts has a place to go; its name and elevation
  // are dropped although both are readable. ZK1 must be unaffected.
  Use_Holes({"ZK1", "ZK2"}, {"20", "abc"}, {"100", "90"}, {"10", ""});
  Write_Borehole_Row_Texts(ctx, 0, 0, 4);
  std::vector<std::string> written;
  for (const cadhost::Text& t : Texts()) written.push_back(t.text);
  EXPECT_EQ(written, (std::vector<std::string>{"ZK1", "100.00", "10.00"}));
  EXPECT_EQ(ctx.diagnostics.size(), 3u);

  Doc().model_space.clear();
  // An empty position counts as missing and is not read as 0, which would put the texts at the
  // origin.
  Use_Holes({"ZK1"}, {""}, {"100"}, {"10"});
  Write_Borehole_Row_Texts(ctx, 0, 0, 4);
  EXPECT_TRUE(Doc().model_space.empty());
}

// No hole list is written here, so the titles and frames have to stay away too, not only the hole
// texts.
TEST_F(ExplanationBarTest, MissingHoleListDrawsNoRows) {
  Use_Profile({});
  Draw_Borehole_Rows(ctx);
  EXPECT_TRUE(Doc().model_space.empty());
}

}  // namespace
}  // namespace vever::profile
