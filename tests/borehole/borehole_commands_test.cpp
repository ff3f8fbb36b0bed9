// The per-hole dispatch and the commands "绘制钻孔参数", "一次绘图" and "单个钻孔".
#include "borehole/borehole_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "borehole/borehole_dispatch.h"
#include "borehole/core_rqd.h"
#include "borehole/depth_labels.h"
#include "borehole/hole_column.h"
#include "borehole/litho_fill.h"
#include "borehole/lugeon_permeability.h"
#include "borehole/samples_spt.h"
#include "borehole/water_level.h"
#include "borehole/weathering_zones.h"
#include "borehole_fixture.h"
#include "profile/cpt_curves.h"

namespace vever::borehole::testing {
namespace {

// Copies the entities and blanks their handles, which tell apart even two drawings of the same
// thing. What remains can be compared by content.
std::vector<cadhost::Entity> Without_Handles(const cadhost::EntityList& drawn) {
  std::vector<cadhost::Entity> entities(drawn.begin(), drawn.end());
  for (auto& e : entities) cadhost::Props_Of(e).handle.clear();
  return entities;
}

// Adds to the shared fixture a complete data set on disk, a switch to one-hole mode and a way to
// read the edge bands back from the model. Tests of Draw_Borehole pass the holes to Set_Holes
// themselves, while the Click commands load them from the files the path controls name.
class BoreholeCommands : public BoreholeFixture {
 protected:
  void SetUp() override {
    BoreholeFixture::SetUp();
    // Without this box no cone penetration curves are drawn, whatever the per-hole items say.
    Check("Check1(3)");
  }

  // Every per-hole file for one hole.
  void Write_Every_File(const std::string& name) {
    // Three strata, which give the three lithology bands per hole that the colour fill test
    // counts. The last one ends at 12, within the hole depth of 20.
    Write_Hole_File(name, ".-c", {"2,qb01", "5.5,qb05", "12,qb01"});
    Write_Hole_File(name, ".-o", {"1", "1.2", "S1,1", "6", "6.3", "S2,2"});
    Write_Hole_File(name, ".-q", {"3", "3.3", "12"});
    Write_Hole_File(name, ".-l", {"2.35,note"});
    Write_Hole_File(name, ".-n", {"4", "8", "2.5E-5"});
    Write_Hole_File(name, ".-g", {"1,f", "6,4", "12,2"});
    Write_Hole_File(name, ".-m", {"4", "8", "3.2", "8", "12", "15"});
    Write_Hole_File(name, ".-e", {"0,0", "5,90", "12,75"});
    Write_Hole_File(name, ".-f", {"0,0", "5,60", "12,40"});
    Write_Hole_File(name, ".-j", {"1,2", "5,4"});
    Write_Hole_File(name, ".-j1", {"1,30", "5,50"});
  }

  // A profile on disk: 1:1000, elevations 0 to 120, length 300 m, and its hole list and headers.
  void Write_Data_Set(const std::vector<HoleData>& holes) {
    Write_Lines(ctx.pm_base + ".PM",
                {"剖面", "图", "", "", "", "", "1000", "1000", "120", "0", "0,0", "300", "", "20", "", ""});
    std::vector<std::string> list;
    for (const HoleData& h : holes) {
      // The hole list takes three lines per hole: name, X and a dash.
      list.insert(list.end(), {h.name, Number_Text(h.x), "-"});
      Write_Hole_File(
          h.name, ".ZK",
          {h.name + "," + h.type, Number_Text(h.depth), Number_Text(h.top), "", h.cpt_info, "", ""});
      Write_Every_File(h.name);
    }
    Write_Lines(ctx.pm_base + ".-k", list);
    // The commands find the data set through these two controls, so they must be set before a
    // click.
    ctx.controls.Set_Text("txt_zppath", ctx.pm_base + ".PM");
    ctx.controls.Set_Text("txt_zkpath", ctx.zk_dir);
  }

  std::vector<HoleData> Three_Holes() {
    HoleData a, b, c;
    // Only ZK2, at index 1, gets cone penetration data, so tests of those curves use that hole. It
    // is also neither first nor last, which matters for the edge bands.
    a.name = "ZK1", a.x = 30;
    b.name = "ZK2", b.x = 150, b.type = "6", b.cpt_info = "20";
    c.name = "ZK3", c.x = 270;
    return {a, b, c};
  }

  void Choose_One_Hole(int index) {
    Check("zp_zkf(0)", false);
    Check("zp_zkf(1)", true);
    // A reference, so the changes reach the control itself. An index of -1 means that no entry is
    // selected.
    auto& list = ctx.controls.At("Combo2");
    list.items = {"ZK1", "ZK2", "ZK3"};
    list.list_index = index;
  }

  // Left ends of the edge-band hatch boundaries (layer "1", five vertices), in drawing order.
  std::vector<double> Edge_Band_Starts() {
    std::vector<double> starts;
    const auto& ms = Doc().model_space;
    // Written as k + 1 < size because size is unsigned: size - 1 would wrap round on an empty
    // model.
    for (std::size_t k = 0; k + 1 < ms.size(); ++k) {
      const auto* line = std::get_if<cadhost::LwPolyline>(&ms[k]);
      const auto* hatch = std::get_if<cadhost::Hatch>(&ms[k + 1]);
      // A band shows as a boundary directly followed by its hatch. Neighbouring pairs with the
      // same left end count as one band. With the last hole at X 270 the right band starts two
      // units further on, at 272.
      if (line && hatch && hatch->props.layer == "3" && line->props.layer == "1" &&
          line->vertices.size() == 5 && (starts.empty() || starts.back() != line->vertices[0].p.x)) {
        starts.push_back(line->vertices[0].p.x);
      }
    }
    return starts;
  }
};

TEST_F(BoreholeCommands, DispatchDrawsTheItemsInTheirFixedOrder) {
  Write_Data_Set(Three_Holes());
  Set_Holes(Three_Holes());
  for (int k : {1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 13, 14, 15}) Check("chk_zk(" + std::to_string(k) + ")");
  ctx.controls.Set_Text("Combo6", "复杂");
  // ZK2, the hole with cone penetration data; any other would leave the CPT entry empty.
  const int hole = 1;
  // Runs one drawing step on an empty model and returns what it drew, without handles.
  auto drawn_by = [&](const std::function<void()>& draw) {
    Doc().model_space.clear();
    draw();
    return Without_Handles(Doc().model_space);
  };
  // The order of this list is what the test asserts. The arguments match the controls: true for
  // Lugeon goes with 复杂 in Combo6, and the 5 for RQD is its shift to the left when core recovery
  // is drawn as well.
  const std::vector<std::pair<const char*, std::function<void()>>> items = {
      {"samples", [&] { Draw_Samples(ctx, 0, 0, hole); }},
      {"SPT", [&] { Draw_SPT(ctx, 0, 0, hole); }},
      {"water level", [&] { Draw_Water_Level(ctx, 0, 0, "ZK2", hole); }},
      {"lithology hatch", [&] { Draw_Litho_Hatch(ctx, 0, 0, hole); }},
      {"permeability", [&] { Draw_Permeability(ctx, 0, 0, hole); }},
      {"weathering", [&] { Draw_Weathering(ctx, 0, 0, hole); }},
      {"column", [&] { Draw_Hole_Column(ctx, 0, 0, hole); }},
      {"CPT curves", [&] { profile::Draw_Cpt_Curves(ctx, 0, 0, hole); }},
      {"depth labels", [&] { Draw_Depth_Labels(ctx, 0, 0, hole); }},
      {"lithology colours", [&] { Draw_Litho_Colors(ctx, 0, 0, hole); }},
      {"Lugeon", [&] { Draw_Lugeon(ctx, 0, 0, hole, true); }},
      {"core recovery", [&] { Draw_Core_RQD(ctx, 0, 0, hole, true, 0); }},
      {"RQD", [&] { Draw_Core_RQD(ctx, 0, 0, hole, false, 5); }},
  };
  std::vector<cadhost::Entity> expected;
  for (const auto& [name, draw] : items) {
    const auto part = drawn_by(draw);
    // An item that drew nothing would add nothing to the expected list, and its place in the order
    // would go unchecked.
    EXPECT_FALSE(part.empty()) << name << " drew nothing: the fixture misses its file";
    expected.insert(expected.end(), part.begin(), part.end());
  }
  // One comparison covers both content and order: the dispatch must draw exactly the parts strung
  // together.
  EXPECT_EQ(drawn_by([&] { Draw_Borehole(ctx, hole); }), expected);
}

// The colour bands of lithology and weathering (wide polylines on layer "1") are the fills.
bool Is_Colour_Fill(const cadhost::Entity& entity) {
  // get_if gives null for other entity types. The two vertices keep out the edge band boundaries,
  // which have five.
  const auto* line = std::get_if<cadhost::LwPolyline>(&entity);
  return line && line->props.layer == "1" && line->vertices.size() == 2 && line->vertices[0].start_width >= 4;
}

TEST_F(BoreholeCommands, ColourFillsLieBeneathEverythingElseInTheModelOrder) {
  Write_Data_Set(Three_Holes());
  for (int k : {1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 13, 14, 15}) Check("chk_zk(" + std::to_string(k) + ")");
  for (const char* command : {"Command4", "Command1"}) {
    SCOPED_TRACE(command);
    Doc().model_space.clear();
    if (std::string(command) == "Command4") {
      Click_Command4(ctx);
    } else {
      Click_Command1(ctx);
    }
    const auto& ms = Doc().model_space;
    // All fills must form one run at the start of the model. The first entity that is not a fill
    // ends it, and the position gives their number.
    const auto first_other = std::find_if_not(ms.begin(), ms.end(), Is_Colour_Fill);
    const auto fills = first_other - ms.begin();
    // Three holes with five bands each make 15.
    EXPECT_GE(fills, 3 * 5) << "three lithology and two weathering bands per hole";
    EXPECT_TRUE(std::none_of(first_other, ms.end(), Is_Colour_Fill)) << "a fill drawn over other entities";
    // The fills of one hole keep their order: the weathering band before the lithology colours.
    const auto& first = std::get<cadhost::LwPolyline>(ms.front());
    // The width of 5 tells the weathering band from the lithology colours.
    EXPECT_DOUBLE_EQ(first.vertices[0].start_width, 5);
  }
  // The column's patterns show over the colour of their own stratum.
  for (const auto& hatch : Hatches()) {
    // This looks at the model the last command left, the one drawn by Command1.
    if (hatch.props.layer == "zk" && hatch.pattern_name != "qb01") {
      EXPECT_EQ(hatch.props.color, 7);
    }
  }
}

TEST_F(BoreholeCommands, LugeonLayoutFollowsCombo6Text) {
  Write_Data_Set(Three_Holes());
  Set_Holes(Three_Holes());
  // With Lugeon as the one item checked, turned text can come from no other item.
  Clear_Items();
  Check("chk_zk(12)");
  const struct {
    const char* text;
    bool complex;
  } cases[] = {{"复杂", true}, {"简单", false}, {"其它", false}, {"", false}};
  for (const auto& c : cases) {
    Doc().model_space.clear();
    ctx.controls.Set_Text("Combo6", c.text);
    Draw_Borehole(ctx, 0);
    // Turned text is the mark of the complex layout. Only the exact text 复杂 selects it; unknown or
    // empty text gives the simple one.
    bool rotated = false;
    for (const auto& t : Texts()) rotated = rotated || t.rotation != 0;
    EXPECT_EQ(rotated, c.complex) << c.text;
  }
}

TEST_F(BoreholeCommands, CoreAndRqdStandSideBySide) {
  Write_Data_Set(Three_Holes());
  Set_Holes(Three_Holes());  // ZK1 at X 30, top 100, depth 20
  const struct {
    bool core, rqd;
    std::vector<double> strip_right_edges;
  } cases[] = {{true, true, {30, 25}}, {true, false, {30}}, {false, true, {30}}};
  // A strip standing alone has its right edge on the hole, at X 30. With both boxes checked the
  // RQD strip moves left by the strip width, 30 - 5 = 25.
  for (const auto& c : cases) {
    Clear_Items();
    Check("chk_zk(13)", c.core);
    Check("chk_zk(14)", c.rqd);
    Doc().model_space.clear();
    Draw_Borehole(ctx, 0);
    std::vector<double> edges;
    for (const auto& line : Polylines()) {
      // Strips: four vertices, 5 wide, from the hole top down to its bottom.
      const auto p = Points(line);
      // The first vertex is the upper right corner. The bottom lies at 100 - 20 = 80.
      if (p.size() == 4 && Near(p[0].x - p[1].x, 5) && Near(p[0].y, 100) && Near(p[2].y, 80)) {
        edges.push_back(p[0].x);
      }
    }
    EXPECT_EQ(edges, c.strip_right_edges) << c.core << c.rqd;
  }
}

TEST_F(BoreholeCommands, ConePenetrationCurvesNeedBothBoxes) {
  Write_Data_Set(Three_Holes());
  Set_Holes(Three_Holes());
  Clear_Items();
  Check("chk_zk(8)");
  Draw_Borehole(ctx, 1);
  // One entity means just the hole column, so a cleared box suppresses the curves without an
  // error.
  EXPECT_EQ(Doc().model_space.size(), 1u) << "chk_zk(15) cleared: the column alone";
  Check("chk_zk(15)");
  Check("Check1(3)", false);
  Doc().model_space.clear();
  Draw_Borehole(ctx, 1);
  EXPECT_EQ(Doc().model_space.size(), 1u) << "Check1(3) cleared: the column alone";
  Check("Check1(3)");
  Doc().model_space.clear();
  Draw_Borehole(ctx, 1);
  EXPECT_GT(Doc().model_space.size(), 10u);
}

TEST_F(BoreholeCommands, EdgeBandsByCommandAndMode) {
  Write_Data_Set(Three_Holes());
  Clear_Items();
  // Command4 draws a band only beside a hole it draws: the left one with the first hole, the right
  // one with the last, and none for the middle hole. Command1 draws both bands whatever hole is
  // selected. The mark for all holes is -2 because -1 already means no selection.
  const struct {
    const char* name;
    bool one_pass;
    int selected;  // -2: all holes
    std::vector<double> band_starts;
  } cases[] = {
      {"Command4, all holes", false, -2, {0, 272}}, {"Command4, middle hole", false, 1, {}},
      {"Command4, first hole", false, 0, {0}},      {"Command4, last hole", false, 2, {272}},
      {"Command1, middle hole", true, 1, {0, 272}}, {"Command1, all holes", true, -2, {0, 272}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Doc().model_space.clear();
    if (c.selected == -2) {
      Check("zp_zkf(0)", true);
      Check("zp_zkf(1)", false);
    } else {
      Choose_One_Hole(c.selected);
    }
    if (c.one_pass) {
      Click_Command1(ctx);
    } else {
      Click_Command4(ctx);
    }
    EXPECT_EQ(Edge_Band_Starts(), c.band_starts);
  }
}

TEST_F(BoreholeCommands, NoEdgeBandsUnderTheAreasBetweenTheHoles) {
  Write_Data_Set(Three_Holes());
  Clear_Items();
  Check("chk_js(1)");
  // The box alone draws no areas: the bands stay.
  Click_Command1(ctx);
  EXPECT_EQ(Edge_Band_Starts(), (std::vector<double>{0, 272}));
  // The areas need a surface line and a fill pattern as well as the box; once both files exist the
  // bands give way.
  Write_Lines(ctx.pm_base + ".-d0", {"0,100", "300,100"});
  Write_Lines(ctx.pm_base + ".-cu", {"qb01"});
  for (auto* command : {&Click_Command4, &Click_Command1}) {
    Doc().model_space.clear();
    command(ctx);
    EXPECT_TRUE(Edge_Band_Starts().empty());
  }
  // The model is the one left by Command1, the second command of the loop.
  EXPECT_FALSE(Hatches().empty()) << "the one-pass drawing hatches the areas";
}

TEST_F(BoreholeCommands, SingleHoleGetsBothBandsLeftFirst) {
  HoleData only;
  only.x = 0;  // at the profile start: the left band is two units wide, left of the origin
  Write_Data_Set({only});
  Clear_Items();
  Check("chk_zk(8)");
  Click_Command4(ctx);
  // The only hole is both first and last, so it gets both bands. The right one starts at 0 + 2.
  ASSERT_EQ(Edge_Band_Starts(), (std::vector<double>{0, 2}));
  // Entity 0 is the hole column, so the left band's boundary is entity 1. Its vertex 2 is the far
  // corner, at 0 - 2.
  const auto& first_band = std::get<cadhost::LwPolyline>(Doc().model_space[1]);
  EXPECT_DOUBLE_EQ(first_band.vertices[2].p.x, -2);
  Choose_One_Hole(0);
  Doc().model_space.clear();
  Click_Command4(ctx);
  EXPECT_EQ(Edge_Band_Starts(), (std::vector<double>{0, 2}));
}

TEST_F(BoreholeCommands, OneHoleModeWithoutSelectionUsesTheComboText) {
  Write_Data_Set(Three_Holes());
  Clear_Items();
  Check("chk_zk(8)");
  // With no entry selected, the text typed into the combo box decides.
  Choose_One_Hole(-1);
  const struct {
    const char* text;
    std::size_t columns;
  } cases[] = {{"ZK2", 1}, {"ZK9", 0}, {"", 0}};
  // A column is one polyline, and ZK2 as a middle hole gets no edge bands, so the polyline count
  // equals the number of holes drawn. A name not in the profile, or none, draws nothing.
  for (const auto& c : cases) {
    ctx.controls.At("Combo2").text = c.text;
    Doc().model_space.clear();
    Click_Command4(ctx);
    EXPECT_EQ(Polylines().size(), c.columns) << c.text;
  }
  ctx.controls.At("Combo2").text = "ZK2";
  ASSERT_EQ(Selected_Hole(ctx), 1);
}

TEST_F(BoreholeCommands, OnePassDrawsFrameBoreholesAndLines) {
  Write_Data_Set(Three_Holes());
  // Three points, so the surface line is recognised below by its vertex count and its start at (0,
  // 101).
  Write_Lines(ctx.pm_base + ".-d0", {"0,101", "150,104", "300,99"});
  Check("Check2(7)");
  Doc().model_space.clear();
  Click_Command1(ctx);
  EXPECT_NE(Find_Text("钻孔编号"), nullptr) << "explanation bar";
  EXPECT_NE(Find_Text("端阻(MPa)"), nullptr) << "CPT scale bar of ZK2";
  // Depth 2 in a hole whose top is at 100 gives the elevation 98.
  EXPECT_NE(Find_Text("2.00-98.00"), nullptr) << "depth labels";
  bool terrain = false;
  for (const auto& line : Polylines())
    terrain = terrain || (line.vertices.size() == 3 && Near(line.vertices[0].p, {0, 101}));
  EXPECT_TRUE(terrain);
  EXPECT_EQ(Edge_Band_Starts(), (std::vector<double>{0, 272}));
}

TEST_F(BoreholeCommands, HoleWithoutHeaderIsLeftOutAndTheOthersDrawn) {
  Write_Data_Set(Three_Holes());
  // The hole stays in the list but its header is gone, so the load goes on with two complete
  // holes.
  std::filesystem::remove(std::filesystem::path(ctx.zk_dir) / "ZK3.ZK");
  Clear_Items();
  Check("chk_zk(8)");
  Check("chk_zk(11)");
  Doc().model_space.clear();
  Click_Command4(ctx);
  EXPECT_TRUE(ui.Messages().empty());
  std::vector<double> columns;
  for (const auto& line : Polylines()) {
    // A column has four vertices and its left edge lies two units left of the hole, so 28 gives
    // back X 30. Edge bands have five vertices and drop out.
    if (line.vertices.size() == 4) columns.push_back(line.vertices[0].p.x + 2);
  }
  EXPECT_EQ(columns, (std::vector<double>{30, 150}));
  // The right band belonged to ZK3 and does not move to ZK2, though that is now the last hole
  // drawn.
  EXPECT_EQ(Edge_Band_Starts(), (std::vector<double>{0})) << "no band from a hole without a top";
  ASSERT_FALSE(ctx.diagnostics.empty());
  // The missing file is reported in the diagnostics and not in a message box.
  EXPECT_NE(ctx.diagnostics.back().file.find("ZK3.ZK"), std::string::npos);
}

TEST_F(BoreholeCommands, FailedLoadStopsCommand4AndLeavesOnePassWithoutHoles) {
  Write_Data_Set(Three_Holes());
  // Without the hole list the whole load fails, unlike a single missing header.
  std::filesystem::remove(ctx.pm_base + ".-k");
  Doc().model_space.clear();
  Click_Command4(ctx);
  EXPECT_TRUE(Doc().model_space.empty());
  // Command1 goes on after the failed load and draws what needs no holes. Command4 has nothing
  // else to draw and leaves the model empty.
  Click_Command1(ctx);
  EXPECT_FALSE(Doc().model_space.empty()) << "the frame is drawn";
  EXPECT_TRUE(Hatches().empty());
  EXPECT_EQ(Find_Text("2.00-98.00"), nullptr);
}

TEST_F(BoreholeCommands, SingleHoleOptionFillsTheHoleList) {
  Write_Data_Set(Three_Holes());
  context::CommandRegistry registry;
  Register_Borehole_Commands(registry);
  ctx.commands = &registry;
  registry.Find("zp_zkf(1)")->run(ctx);
  const auto& list = ctx.controls.At("Combo2");
  EXPECT_EQ(list.items, (std::vector<std::string>{"ZK1", "ZK2", "ZK3"}));
  // The last hole is selected after filling, and the text follows the selection.
  EXPECT_EQ(list.list_index, 2);
  EXPECT_EQ(list.text, "ZK3");
  EXPECT_TRUE(ctx.controls.Checked("zp_zkf(1)"));
  EXPECT_FALSE(ctx.controls.Checked("zp_zkf(0)"));
  EXPECT_TRUE(ui.Messages().empty());

  std::filesystem::remove(ctx.pm_base + ".-k");
  registry.Find("zp_zkf(1)")->run(ctx);
  // The failed load shows a message and keeps the three names from the run before.
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"钻孔数据存在错误，请修改参数后"}));
  EXPECT_EQ(ctx.controls.At("Combo2").items.size(), 3u) << "unchanged after a failed load";
  // The registry is local to this test, so the pointer is cleared before it goes out of scope.
  ctx.commands = nullptr;
}

TEST_F(BoreholeCommands, RegisteredUnderControlNamesAndAliases) {
  context::CommandRegistry registry;
  Register_Borehole_Commands(registry);
  // Control names and plain words must both resolve; draw, for one, is the word recipe files use.
  for (const char* name : {"Command4", "boreholes", "Command1", "draw", "zp_zkf(1)"}) {
    EXPECT_NE(registry.Find(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace vever::borehole::testing
