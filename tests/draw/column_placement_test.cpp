#include "draw/column_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/atomic_file.h"
#include "common/column_checks.h"
#include "common/drawing_fixture.h"

namespace vever::draw {
namespace {

using cadhost::Point;

// One hole at x 50 from elevation 100 down 20 m: its column runs from y 80 down to y 40, with a
// test strip from the axis to x 60. Terrain line 0 crosses its top, weathering line 0 its middle.
class ColumnPlacementTest : public vever::testing::DrawingFixture {
 protected:
  ColumnPlacementTest() : DrawingFixture("vever_columns") {}

  void SetUp() override {
    DrawingFixture::SetUp();
    context::ProfileState& p = ctx.profile;
    p.h_scale = 1;
    p.v_scale = 0.5;
    p.bottom = 60;
    p.plot_length = 100;
    p.valid = true;
    ctx.boreholes.hole_names = {"ZK1"};
    ctx.boreholes.hole_x = {"50"};
    ctx.boreholes.hole_top = {"100"};
    ctx.boreholes.hole_depth = {"20"};
    vever::testing::Write_Lines(ctx.pm_base + ".-d0", {"0,110", "100,90"});
    vever::testing::Write_Lines(ctx.pm_base + ".-f0", {"0,95", "60,80", "100,85"});
    Add_Line({{50, 80}, {60, 80}, {60, 40}, {50, 40}});
    terrain_ = {{0, 100}, {100, 60}};
    weathering_ = {{0, 70}, {60, 40}, {100, 50}};
    Add_Line(terrain_, 0.3);
    Add_Line(weathering_);
  }

  void Add_Line(const std::vector<Point>& points, double width = 0) {
    cadhost::LwPolyline line;
    for (const Point p : points) line.vertices.push_back({p, width, width});
    ctx.session.acad_doc->Add_Entity(line, false);
  }

  void Add_Label(const std::string& text, Point at, double height = 2) {
    cadhost::Text label;
    label.text = text;
    label.insertion = label.alignment_point = at;
    label.height = height;
    label.width_factor = 0.8;
    ctx.session.acad_doc->Add_Entity(label, false);
  }

  // Five depth labels two units apart, each as high as the gap, beside a water level note.
  void Add_Crowded_Labels() {
    for (int i = 0; i < 5; ++i) Add_Label("1.00-98.0" + std::to_string(i), {53, 79 - 1.0 * i});
    Add_Label("99.10", {54, 78.5}, 1.5);
  }

  std::vector<ColumnBand> Columns() { return Find_Column_Bands(ctx, Doc()); }

  std::vector<Point> terrain_, weathering_;
};

TEST_F(ColumnPlacementTest, TheColumnTakesItsStrips) {
  const std::vector<ColumnBand> columns = Columns();
  ASSERT_EQ(columns.size(), 1u);
  EXPECT_EQ(columns[0].axis, 50);
  EXPECT_EQ(columns[0].box.left, 48);
  EXPECT_EQ(columns[0].box.right, 60);
  EXPECT_EQ(columns[0].box.bottom, 40);
  EXPECT_EQ(columns[0].box.top, 80);
}

TEST_F(ColumnPlacementTest, CrowdedTextsMoveApartInDepthOrderWithLeaders) {
  Add_Crowded_Labels();
  const std::vector<cadhost::Text> before = Texts();
  ASSERT_FALSE(vever::testing::Overlapping_Texts(Doc(), Columns()[0]).empty());
  ctx.controls.Set_Checked(kPlaceColumnTextsBox, true);
  Tidy_Columns(ctx);

  EXPECT_EQ(vever::testing::Overlapping_Texts(Doc(), Columns()[0]), std::vector<std::string>{});
  const std::vector<cadhost::Text> after = Texts();
  ASSERT_EQ(after.size(), before.size());
  // The top label keeps its place; the others stay in their order, moved along the column only.
  EXPECT_EQ(after[0].insertion, before[0].insertion);
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].insertion.x, before[i].insertion.x);
  for (size_t i = 1; i < 5; ++i) EXPECT_LT(after[i].insertion.y, after[i - 1].insertion.y) << i;

  // A leader from each text that moved further than its height back to the height it marks.
  for (size_t i = 0; i < after.size(); ++i) {
    const double moved = after[i].insertion.y - before[i].insertion.y;
    if (std::abs(moved) <= after[i].height) continue;
    const double was = Text_Box(before[i]).Middle_Y(), is = Text_Box(after[i]).Middle_Y();
    bool found = false;
    for (const cadhost::LwPolyline& line : Polylines()) {
      if (line.vertices.size() != 2) continue;
      const Point a = line.vertices[0].p, b = line.vertices[1].p;
      found =
          found || (std::abs(a.y - is) < 1e-9 && std::abs(b.y - was) < 1e-9 && a.x < Text_Box(after[i]).left);
    }
    EXPECT_TRUE(found) << after[i].text << " moved " << moved << " without a leader";
  }
}

TEST_F(ColumnPlacementTest, ProfileLinesStopAtTheColumnAndItsTexts) {
  Add_Label("2.00-96.00", {53, 76});
  const std::string file = ctx.pm_base + ".-d0";
  const auto bytes = base::Read_File_Bytes(file);
  ctx.controls.Set_Checked(kPlaceColumnTextsBox, true);
  Tidy_Columns(ctx);

  const std::vector<ColumnBand> columns = Columns();
  EXPECT_EQ(vever::testing::Pieces_Through_Columns(Doc(), terrain_, columns), 0);
  EXPECT_EQ(vever::testing::Pieces_Through_Columns(Doc(), weathering_, columns), 0);
  // Each line is in two pieces that keep its look and its points outside the column.
  std::vector<cadhost::LwPolyline> terrain_pieces;
  for (const cadhost::LwPolyline& line : Polylines()) {
    if (line.vertices.front().start_width == 0.3) terrain_pieces.push_back(line);
  }
  ASSERT_EQ(terrain_pieces.size(), 2u);
  EXPECT_EQ(terrain_pieces[0].vertices.front().p, terrain_.front());
  EXPECT_EQ(terrain_pieces[1].vertices.back().p, terrain_.back());
  const Point stop = terrain_pieces[0].vertices.back().p, resume = terrain_pieces[1].vertices.front().p;
  EXPECT_LT(stop.x, 49.5);
  EXPECT_GT(resume.x, 60);
  // The label's box is cleared as well as the column.
  const Box label = Text_Box(*Find_Text("2.00-96.00"));
  for (const cadhost::LwPolyline& piece : terrain_pieces) {
    for (const cadhost::Vertex& v : piece.vertices) {
      EXPECT_FALSE(label.left < v.p.x && v.p.x < label.right && label.bottom < v.p.y && v.p.y < label.top);
    }
  }
  EXPECT_EQ(base::Read_File_Bytes(file), bytes);
}

// Lines wholly inside the column go, however many come one after another; the rest keep their order.
TEST_F(ColumnPlacementTest, ProfileLinesInsideTheColumnGoAndTheRestKeepTheirOrder) {
  vever::testing::Write_Lines(ctx.pm_base + ".-d1", {"52,85", "58,85"});
  vever::testing::Write_Lines(ctx.pm_base + ".-d2", {"52,88", "58,88"});
  Add_Line({{52, 50}, {58, 50}});
  Add_Line({{52, 56}, {58, 56}});
  Add_Label("after", {20, 20});
  Add_Line({{52, 50}, {58, 50}});
  ctx.controls.Set_Checked(kPlaceColumnTextsBox, true);
  Tidy_Columns(ctx);

  for (const cadhost::LwPolyline& line : Polylines()) EXPECT_GE(line.vertices.size(), 2u);
  for (const cadhost::LwPolyline& line : Polylines()) EXPECT_NE(line.vertices.front().p.x, 52);
  std::vector<std::string> order;
  for (const cadhost::Entity& entity : Doc().model_space) order.push_back(cadhost::Object_Name_Of(entity));
  // The strip outline and the first pieces of terrain and weathering line stay ahead of the label;
  // their other pieces follow it.
  ASSERT_GE(order.size(), 5u);
  EXPECT_EQ(
      std::vector<std::string>(order.begin(), order.begin() + 5),
      (std::vector<std::string>{"AcDbPolyline", "AcDbPolyline", "AcDbPolyline", "AcDbText", "AcDbPolyline"}));
  EXPECT_EQ(std::count(order.begin(), order.end(), "AcDbText"), 1);
}

TEST_F(ColumnPlacementTest, OffChangesNothing) {
  Add_Crowded_Labels();
  const cadhost::Drawing before = Doc();
  Tidy_Columns(ctx);
  EXPECT_EQ(Doc(), before);
}

TEST_F(ColumnPlacementTest, APlacedColumnStaysAsItIs) {
  Add_Crowded_Labels();
  ctx.controls.Set_Checked(kPlaceColumnTextsBox, true);
  Tidy_Columns(ctx);
  const cadhost::Drawing once = Doc();
  Tidy_Columns(ctx);
  EXPECT_EQ(Doc(), once);
}

TEST(TextBoxTest, AlignmentRotationAndWidth) {
  cadhost::Text text;
  text.text = "水位";
  text.height = 3;
  text.width_factor = 0.5;
  text.insertion = text.alignment_point = {10, 20};
  // The model's cells: two ideographs, each about a cap height and a third wide at width factor 1.
  Box box = Text_Box(text);
  const double width = box.Width();
  EXPECT_NEAR(box.left, 10, 0.2);
  EXPECT_GT(width, 2 * 3 * 0.5);
  EXPECT_LT(width, 2 * 3 * 0.5 * 1.6);
  EXPECT_GT(box.top, 23);
  EXPECT_LT(box.bottom, 20);
  text.halign = cadhost::HAlign::Right;
  box = Text_Box(text);
  EXPECT_NEAR(box.right, 10, 0.2);
  // Turned upright about its middle, the text runs along y.
  text.halign = cadhost::HAlign::Middle;
  text.rotation = M_PI / 2;
  box = Text_Box(text);
  EXPECT_NEAR(box.Middle_Y(), 20, 0.2);
  EXPECT_NEAR(box.Height(), width, 0.2);
  EXPECT_LT(box.Width(), 3 * 1.5);
}

}  // namespace
}  // namespace vever::draw
