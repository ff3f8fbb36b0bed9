/*
 * Drives the grid command through its text boxes and checks the entities that land in the drawing.
 * The grid tests fill the boxes or keep their defaults, run the command and read model space back
 * in drawing order. Nodes lie one spacing apart starting at the lower-left corner, so the extent
 * decides which of the nine block names appear, and labels stand only at corner nodes. Unusable
 * input must give one message and leave model space empty. The corner-pick commands are checked
 * through the boxes they fill.
 */
#include "tools/coordinate_grid.h"

#include <gmock/gmock.h>

#include <map>

#include "tools_fixture.h"

namespace vever::tools {
namespace {

using testing::Anchor;
using ::testing::ElementsAre;
using testing::Points;
using testing::ToolsFixture;
using ::testing::UnorderedElementsAre;
using testing::Write_Lines;

class CoordinateGridTest : public ToolsFixture {
 protected:
  // Boxes 0 and 1 hold the lower-left x and y, 2 and 3 the upper-right. Values go in as text, so a
  // case can also supply an empty or malformed number.
  void Set_Area(const std::string& x1, const std::string& y1, const std::string& x2, const std::string& y2,
                const std::string& scale) {
    ctx.controls.Set_Text("Text11(0)", x1);
    ctx.controls.Set_Text("Text11(1)", y1);
    ctx.controls.Set_Text("Text11(2)", x2);
    ctx.controls.Set_Text("Text11(3)", y2);
    ctx.controls.Set_Text("Text12(0)", scale);
  }

  // A name that was not inserted has no entry, so comparing with a whole expected map also proves
  // that no other block was drawn.
  std::map<std::string, int> Block_Counts() {
    std::map<std::string, int> counts;
    for (const cadhost::BlockRef& b : Blocks()) ++counts[b.block_name];
    return counts;
  }

  std::vector<std::string> Label_Texts() {
    std::vector<std::string> texts;
    for (const cadhost::Text& t : Texts()) texts.push_back(t.text);
    return texts;
  }
};

TEST_F(CoordinateGridTest, DefaultsGiveTwoFramesOneCornerAndItsLabels) {
  Run("grid");
  EXPECT_TRUE(ui.Messages().empty());
  const auto lines = Polylines();
  // The default box is only 5 by 5, far below one spacing, so its lower-left corner is the only
  // node. The second frame stands 60 outside the first: 362502 - 60 = 362442.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(Points(lines[0]), ElementsAre(cadhost::Point{362502, 676849}, cadhost::Point{362507, 676849},
                                            cadhost::Point{362507, 676854}, cadhost::Point{362502, 676854},
                                            cadhost::Point{362502, 676849}));
  EXPECT_THAT(Points(lines[1]), ElementsAre(cadhost::Point{362442, 676789}, cadhost::Point{362567, 676789},
                                            cadhost::Point{362567, 676914}, cadhost::Point{362442, 676914},
                                            cadhost::Point{362442, 676789}));
  for (int segment = 0; segment < 4; ++segment) {
    EXPECT_EQ(lines[1].vertices[segment].start_width, 5);
    EXPECT_EQ(lines[1].vertices[segment].end_width, 5);
  }
  EXPECT_EQ(lines[0].vertices[0].start_width, 0);

  const auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].block_name, "PMTK10-1");
  EXPECT_EQ(blocks[0].insertion, (cadhost::Point{362502, 676849}));
  EXPECT_EQ(blocks[0].x_scale, 5);
  EXPECT_EQ(blocks[0].y_scale, 5);

  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  // Labels show thousands with two decimals: 362502 becomes 362.50 and 676849 becomes 676.85. The
  // x label is drawn before the y label.
  EXPECT_EQ(texts[0].text, "362.50");
  EXPECT_EQ(texts[0].insertion, (cadhost::Point{362502 - 47, 676849 - 55}));
  EXPECT_EQ(texts[1].text, "676.85");
  EXPECT_EQ(texts[1].insertion, (cadhost::Point{362502 - 55, 676849 + 2}));
  for (const cadhost::Text& t : texts) {
    EXPECT_EQ(t.height, 18);
    EXPECT_EQ(t.width_factor, 0.7);
    EXPECT_EQ(t.style, "ST");
    EXPECT_EQ(t.halign, cadhost::HAlign::Left);
  }
  for (const cadhost::Entity& e : Doc().model_space) EXPECT_EQ(cadhost::Props_Of(e).layer, kGridLayer);
}

TEST_F(CoordinateGridTest, EveryNodePositionGetsItsBlock) {
  Set_Area("0", "0", "2000", "1500", "10000");
  Run("grid");
  // Spacing 500 gives 5 columns by 4 rows, 20 nodes. Names 1 to 4 are the corners, 5 and 6 the
  // left and right edges with 2 nodes each, 7 and 8 the horizontal edges with 3 each, and 9 the 3
  // by 2 interior.
  const std::map<std::string, int> expected = {{"PMTK10-1", 1}, {"PMTK10-2", 1}, {"PMTK10-3", 1},
                                               {"PMTK10-4", 1}, {"PMTK10-5", 2}, {"PMTK10-6", 2},
                                               {"PMTK10-7", 3}, {"PMTK10-8", 3}, {"PMTK10-9", 6}};
  EXPECT_EQ(Block_Counts(), expected);
  // Columns left to right, each bottom to top.
  const auto blocks = Blocks();
  EXPECT_EQ(blocks[1].insertion, (cadhost::Point{0, 500}));
  EXPECT_EQ(blocks[4].insertion, (cadhost::Point{500, 0}));
  EXPECT_THAT(Label_Texts(), ElementsAre("0.00", "0.00", "0.00", "1.50", "2.00", "0.00", "2.00", "1.50"));
  // The upper-left x label stands 38 above the top edge, the upper-right one 37.
  const auto texts = Texts();
  EXPECT_EQ(texts[2].insertion, (cadhost::Point{-47, 1538}));
  EXPECT_EQ(texts[6].insertion, (cadhost::Point{1953, 1537}));
  // On the right-hand side the y label starts at the node's own x; at the lower-left corner it is
  // moved 55 to the left.
  EXPECT_EQ(texts[7].insertion, (cadhost::Point{2000, 1502}));
}

TEST_F(CoordinateGridTest, AnExtentShortOfTheSpacingLeavesOutTheFarEdges) {
  Set_Area("0", "0", "1200", "1000", "10000");
  Run("grid");
  // Columns fall at x = 0, 500 and 1000, short of the edge at 1200, while the rows land exactly on
  // 1000. So the right-hand corners (3 and 4) and the right edge (6) are absent, and only the two
  // left corners carry labels.
  const std::map<std::string, int> expected = {{"PMTK10-1", 1}, {"PMTK10-2", 1}, {"PMTK10-5", 1},
                                               {"PMTK10-7", 2}, {"PMTK10-8", 2}, {"PMTK10-9", 2}};
  EXPECT_EQ(Block_Counts(), expected);
  EXPECT_THAT(Label_Texts(), ElementsAre("0.00", "0.00", "0.00", "1.00"));
}

TEST_F(CoordinateGridTest, SizesFollowTheScale) {
  struct Case {
    std::string scale;
    double spacing, offset, width, label_height;
  };
  // Spacing is the scale over 20 and frame width the scale over 2000. Label height is whole: 2500
  // would give 4.5 in proportion but yields 4. The fraction of 10000.9 is dropped first, or the
  // spacing would be 500.045.
  for (const Case& c :
       {Case{"5000", 250, 30, 2.5, 9}, Case{"2500", 125, 15, 1.25, 4}, Case{"10000.9", 500, 60, 5, 18}}) {
    SCOPED_TRACE(c.scale);
    // Runs add to model space, so without this the counts below would include the previous scale's
    // entities.
    Doc().model_space.clear();
    // A box of no width and exactly one spacing high has two nodes, (0, 0) and (0, spacing).
    Set_Area("0", "0", "0", std::to_string(c.spacing), c.scale);
    Run("grid");
    const auto lines = Polylines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[1].vertices[0].p.x, -c.offset);
    EXPECT_DOUBLE_EQ(lines[1].vertices[0].start_width, c.width);
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].insertion, (cadhost::Point{0, c.spacing}));
    EXPECT_DOUBLE_EQ(blocks[1].x_scale, c.width);
    for (const cadhost::Text& t : Texts()) EXPECT_EQ(t.height, c.label_height);
  }
}

TEST_F(CoordinateGridTest, UnusableBoxesAreRefusedBeforeAnythingIsDrawn) {
  struct Case {
    std::vector<std::string> area;
    const char* message;
  };
  // 0.5 is refused like 0 because the scale loses its fraction. In the last case every box holds a
  // valid number, but scale 1 puts nodes 0.05 apart, which means 2e10 steps along each side.
  const std::vector<Case> cases = {
      {{"0", "0", "100", "100", "0"}, kGridScaleInvalid},
      {{"0", "0", "100", "100", "0.5"}, kGridScaleInvalid},
      {{"0", "0", "100", "100", "-2000"}, kGridScaleInvalid},
      {{"0", "0", "100", "100", "1:1000"}, kGridScaleInvalid},
      {{"0", "0", "100", "100", ""}, kGridScaleInvalid},
      {{"0", "abc", "100", "100", "10000"}, kGridCornerInvalid},
      {{"0", "0", "", "100", "10000"}, kGridCornerInvalid},
      {{"0", "0", "1e9", "1e9", "1"}, kGridTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area[1] + " " + c.area[2] + " scale " + c.area[4]);
    ui.Clear();
    Set_Area(c.area[0], c.area[1], c.area[2], c.area[3], c.area[4]);
    Run("grid");
    EXPECT_THAT(ui.Messages(), ElementsAre(c.message));
    EXPECT_TRUE(Doc().model_space.empty());
  }
}

TEST_F(CoordinateGridTest, MissingBlocksLoseOnlyTheNodeSymbols) {
  // The trailing slash is needed because block file names are appended directly to this path.
  ctx.tq_path_override = (dir / "empty").string() + "/";
  Set_Area("0", "0", "500", "500", "10000");
  Run("grid");
  EXPECT_TRUE(Blocks().empty());
  EXPECT_EQ(Polylines().size(), 2u);
  // This box has four nodes, each a corner with a block of its own, hence two labels and one
  // diagnostic apiece.
  EXPECT_EQ(Texts().size(), 8u);
  EXPECT_EQ(ctx.diagnostics.size(), 4u);
  EXPECT_EQ(ctx.diagnostics[0].file, ctx.Tq_Path() + "PMTK10-1.dwg");
}

TEST_F(CoordinateGridTest, CornerPicksFillTheirBoxes) {
  picks.Queue_Point({1234.5, -20});
  Run("pick-corner-ur");
  EXPECT_EQ(ctx.controls.Text("Text11(0)"), "362502");
  EXPECT_EQ(ctx.controls.Text("Text11(1)"), "676849");
  EXPECT_EQ(ctx.controls.Text("Text11(2)"), "1234.5");
  EXPECT_EQ(ctx.controls.Text("Text11(3)"), "-20");
  picks.Queue_Point({0.25, 7});
  Run("Command18(0)");
  EXPECT_EQ(ctx.controls.Text("Text11(0)"), "0.25");
  EXPECT_EQ(ctx.controls.Text("Text11(1)"), "7");
  EXPECT_THAT(picks.prompts, ElementsAre(kUpperRightPrompt, kLowerLeftPrompt));
  EXPECT_TRUE(Saw_Front(ctx.session.acad_app->Caption()));

  // Cancelling must keep the values of the earlier pick, not blank them.
  picks.Queue_Cancel();
  Run("pick-corner-ll");
  EXPECT_EQ(ctx.controls.Text("Text11(0)"), "0.25");
  EXPECT_EQ(ctx.controls.Text("Text11(1)"), "7");
  EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
}  // namespace vever::tools
