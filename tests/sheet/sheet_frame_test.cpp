/*
 * Checks the sheet frame command and the title block it places. Click_Command10 reads paper size,
 * orientation and corner from the controls, may replace the corner with a picked point, then draws
 * an outer and an inner border and sets the drawing limits to the outer one. If Check4 is on,
 * seven texts and a block reference follow at the inner border's lower right corner.
 * Draw_Title_Block is also called directly, so that text cells can be checked apart from paper
 * sizes.
 */
#include "sheet/sheet_frame.h"

#include <gmock/gmock.h>

#include "commands/command_table.h"
#include "context/command_registry.h"
#include "sheet_fixture.h"

namespace vever::sheet {
namespace {

using cadhost::Point;
using testing::SheetFixture;
using vever::testing::Anchor;
using vever::testing::Near;
using vever::testing::Points;

// The corners run counter-clockwise from the lower left and the first is repeated at the end,
// because the borders are polylines with five vertices that are not flagged closed.
std::vector<Point> Ring(Point ll, Point ur) { return {ll, {ur.x, ll.y}, ur, {ll.x, ur.y}, ll}; }

class SheetFrameTest : public SheetFixture {
 protected:
  // Fills the controls for one sheet with its corner at 0,0. Tests that need another corner must
  // set Text8 and Text9 after this call, or it overwrites them. Check3, which turns picking on, is
  // left as it was. The Text7 boxes receive their own names, so each text drawn from them is
  // non-empty and distinct.
  void Use_Sheet(const std::string& height, const std::string& width, bool vertical,
                 bool title_block = true) {
    ctx.controls.Set_Text("Text5", height);
    ctx.controls.Set_Text("Text6", width);
    ctx.controls.Choose_Option(vertical ? "Option2(1)" : "Option2(0)");
    ctx.controls.Set_Checked("Check4", title_block);
    ctx.controls.Set_Text("Text8", "0");
    ctx.controls.Set_Text("Text9", "0");
    for (const char* box : {"Text7(0)", "Text7(1)", "Text7(2)", "Text7(3)", "Text7(4)", "Text7(5)"}) {
      ctx.controls.Set_Text(box, box);
    }
  }
};

TEST_F(SheetFrameTest, BordersAndTitleBlockOfEachPaper) {
  struct Case {
    std::string name, height, width;
    bool vertical;
    Point outer_ur, inner_ll, inner_ur, corner;
    std::string block;
  };
  // Height and width are given as for a horizontal sheet; vertical swaps them, so 297 by 420
  // becomes 297 wide and 420 high. The wide margin is on the left when horizontal and at the top
  // when vertical: A3 horizontal leaves 25 on the left and 10 elsewhere, A3 vertical ends at 420 -
  // 25 = 395. A4 horizontal, only 210 high, uses 15 and 5 instead. The block changes between the
  // A1 row, which takes tuqi2-4, and the A0 rows, which take tuqi0-1.
  const std::vector<Case> cases = {
      {"A3 horizontal", "297", "420", false, {420, 297}, {25, 10}, {410, 287}, {410, 10}, "tuqi2-4"},
      {"A4 horizontal", "210", "297", false, {297, 210}, {15, 5}, {292, 205}, {292, 5}, "tuqi2-4"},
      {"A3 vertical", "297", "420", true, {297, 420}, {10, 10}, {287, 395}, {287, 10}, "tuqi2-4"},
      // 297 up: large margins, and the title block in the inner border's corner although
      // the paper height is 210.
      {"A4 vertical", "210", "297", true, {210, 297}, {10, 10}, {200, 272}, {200, 10}, "tuqi2-4"},
      {"A0 vertical", "841", "1189", true, {841, 1189}, {10, 10}, {831, 1164}, {831, 10}, "tuqi0-1"},
      {"A1 horizontal", "594", "841", false, {841, 594}, {25, 10}, {831, 584}, {831, 10}, "tuqi2-4"},
      {"A0 horizontal", "841", "1189", false, {1189, 841}, {25, 10}, {1179, 831}, {1179, 10}, "tuqi0-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one document, so it is emptied to make the counts below apply to a single
    // sheet.
    Doc().model_space.clear();
    Use_Sheet(c.height, c.width, c.vertical);
    Click_Command10(ctx);
    const auto lines = Polylines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Points(lines[0]), Ring({0, 0}, c.outer_ur));
    EXPECT_EQ(Points(lines[1]), Ring(c.inner_ll, c.inner_ur));
    EXPECT_EQ(Doc().limits, (cadhost::Limits{{0, 0}, c.outer_ur})) << "the outer border is the sheet";
    for (const auto& line : lines) EXPECT_FALSE(line.closed);
    for (const auto& v : lines[0].vertices) EXPECT_EQ(v.start_width + v.end_width, 0);
    // Five vertices make four segments, and each segment takes its width from the vertex it starts
    // at, so the last vertex is not checked.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(lines[1].vertices[i].start_width, 1);
      EXPECT_EQ(lines[1].vertices[i].end_width, 1);
    }
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].block_name, c.block);
    EXPECT_TRUE(Near(blocks[0].insertion, c.corner));
    // The fixture's block is 9 by 5 with its base point at the lower right, so at scale 10 it
    // covers 90 by 50, up and to the left of the corner.
    EXPECT_EQ(blocks[0].x_scale, 10);
    EXPECT_EQ(blocks[0].y_scale, 10);
    EXPECT_EQ(blocks[0].z_scale, 10);
    // Six Text7 boxes and Combo1.
    EXPECT_EQ(Texts().size(), 7u);
  }
  EXPECT_TRUE(ctx.diagnostics.empty());
}

TEST_F(SheetFrameTest, TitleTextsAtTheirCellsWithWidthByLength) {
  struct Case {
    bool large;
    std::string control, text;
    Point offset;
    double width_factor;
  };
  // Longer texts are narrowed in steps from 0.8 through 0.65 to 0.45, and the steps depend on the
  // cell and block size: the same eleven characters in Text7(5) get 0.65 in the large block but
  // 0.45 in the small one. Combo1 keeps 0.8 even with 30 letters. Offsets are measured from the
  // lower right corner, hence the negative x.
  const std::vector<Case> cases = {
      {true, "Text7(0)", "一二三四五六七八九十", {-67.5, 51}, 0.8},
      {true, "Text7(0)", "一二三四五六七八九十一", {-67.5, 51}, 0.65},
      {true, "Text7(0)", "一二三四五六七八九十一二三", {-67.5, 51}, 0.45},
      {true, "Text7(5)", "一二三四五六七八九十一", {-67.5, 44}, 0.65},
      {true, "Text7(1)", std::string(19, 'a'), {-45, 33}, 0.65},
      {true, "Text7(2)", std::string(23, 'a'), {-45, 25}, 0.45},
      {true, "Combo1", std::string(30, 'a'), {-22.5, 51}, 0.8},
      {true, "Text7(3)", "1：1000", {-60, 9}, 0.8},
      {true, "Text7(4)", "地-01", {-37.5, 2}, 0.8},
      {false, "Text7(0)", "一二三四五六七八", {-35, 37}, 0.8},
      {false, "Text7(0)", "一二三四五六七八九", {-35, 37}, 0.65},
      {false, "Text7(5)", "一二三四五六七八九十一", {-35, 30}, 0.45},
      {false, "Text7(1)", std::string(15, 'a'), {-25, 20}, 0.65},
      {false, "Text7(2)", std::string(19, 'a'), {-25, 13}, 0.45},
      {false, "Combo1", "初步设计", {-10, 37}, 0.8},
      {false, "Text7(3)", "1：500", {-65, 2}, 0.8},
      {false, "Text7(4)", "地-02", {-20, 2}, 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control + " " + c.text);
    Doc().model_space.clear();
    // Controls keep their values from row to row. The rows are arranged so that no two controls
    // hold the same string at once, since the text is looked up by its content.
    ctx.controls.Set_Text(c.control, c.text);
    const Point corner{1000, 500};
    Draw_Title_Block(ctx, corner, c.large);
    const cadhost::Text* t = Find_Text(c.text);
    ASSERT_NE(t, nullptr);
    // For the first row this is 1000 - 67.5 = 932.5 and 500 + 51 = 551.
    EXPECT_TRUE(Near(Anchor(*t), {corner.x + c.offset.x, corner.y + c.offset.y}));
    EXPECT_EQ(t->halign, cadhost::HAlign::Center);
    EXPECT_EQ(t->height, 3);
    EXPECT_EQ(t->width_factor, c.width_factor);
    EXPECT_EQ(t->style, "FST");
  }
}

TEST_F(SheetFrameTest, TextsComeBeforeTheBlockInTableOrder) {
  // This is the drawing order, not the numeric order of the controls: Text7(5) comes second and
  // Combo1 fifth. Keep it in step with the order in which the texts are written.
  const std::vector<std::pair<std::string, std::string>> boxes = {
      {"Text7(0)", "工程"}, {"Text7(5)", "单位"}, {"Text7(1)", "上"},  {"Text7(2)", "下"},
      {"Combo1", "阶段"},   {"Text7(3)", "比例"}, {"Text7(4)", "图号"}};
  for (const auto& [control, text] : boxes) ctx.controls.Set_Text(control, text);
  Draw_Title_Block(ctx, {0, 0}, false);
  ASSERT_EQ(Doc().model_space.size(), 8u);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(std::get<cadhost::Text>(Doc().model_space[i]).text, boxes[i].second);
  }
  EXPECT_TRUE(std::holds_alternative<cadhost::BlockRef>(Doc().model_space.back()));
}

TEST_F(SheetFrameTest, WithoutTitleBlockOnlyTheBorders) {
  Use_Sheet("297", "420", false, false);
  Click_Command10(ctx);
  EXPECT_EQ(Polylines().size(), 2u);
  // The total equals the two borders, so neither texts nor a block were added.
  EXPECT_EQ(Doc().model_space.size(), 2u);
}

TEST_F(SheetFrameTest, MissingTitleBlockDrawingStillWritesTheTexts) {
  // The fixture never creates this directory, so the block file cannot be found.
  ctx.tq_path_override = (dir / "no-blocks").string() + "/";
  Use_Sheet("297", "420", false);
  Click_Command10(ctx);
  EXPECT_EQ(Polylines().size(), 2u);
  EXPECT_EQ(Texts().size(), 7u);
  EXPECT_TRUE(Blocks().empty());
  // The failure is recorded as a diagnostic and raises no message.
  ASSERT_EQ(ctx.diagnostics.size(), 1u);
  EXPECT_EQ(ctx.diagnostics[0].step, "title block");
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(SheetFrameTest, PickedCornerMovesTheSheetAndIsWrittenBack) {
  Use_Sheet("297", "420", false);
  ctx.controls.Set_Checked("Check3", true);
  picks.Queue_Point({100.25, -50});
  Click_Command10(ctx);
  EXPECT_EQ(picks.prompts, std::vector<std::string>{kCornerPrompt});
  EXPECT_EQ(ctx.controls.Text("Text8"), "100.25");
  EXPECT_EQ(ctx.controls.Text("Text9"), "-50");
  EXPECT_EQ(Points(Polylines()[0])[0], (Point{100.25, -50}));
  // The picked corner shifts everything: 100.25 + 420 = 520.25 and -50 + 297 = 247. The block goes
  // to the inner corner, 100.25 + 410 and -50 + 10.
  EXPECT_EQ(Doc().limits, (cadhost::Limits{{100.25, -50}, {520.25, 247}}));
  EXPECT_TRUE(Near(Blocks().at(0).insertion, {510.25, -40}));
  ASSERT_FALSE(ui.Events().empty());
  // The CAD window is brought to the front as the first event, so that the user can pick in it.
  EXPECT_EQ(ui.Events()[0].kind, base::RecordingUi::Event::Kind::Front);
  EXPECT_EQ(ui.Events()[0].text, ctx.session.acad_app->Caption());
}

// Unlike the title command, a cancelled pick here does not stop the drawing; the corner falls back
// to the box values.
TEST_F(SheetFrameTest, CancelledPickDrawsAtTheBoxes) {
  Use_Sheet("297", "420", false);
  ctx.controls.Set_Text("Text8", "-75");
  ctx.controls.Set_Text("Text9", "-35");
  ctx.controls.Set_Checked("Check3", true);
  picks.Queue_Cancel();
  Click_Command10(ctx);
  EXPECT_EQ(ctx.controls.Text("Text8"), "-75");
  EXPECT_EQ(Points(Polylines().at(0))[0], (Point{-75, -35}));
  EXPECT_EQ(Blocks().size(), 1u);
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(SheetFrameTest, SheetWithoutSizeDrawsNoBorder) {
  // Zero, negative and non-numeric heights are refused alike. Each gives two diagnostics, as many
  // as there are borders, and the limits stay unset.
  for (const char* height : {"0", "-297", "abc"}) {
    SCOPED_TRACE(height);
    Doc().model_space.clear();
    // Diagnostics pile up across clicks, so without this the second row would count four.
    ctx.diagnostics.clear();
    Use_Sheet(height, "420", false, false);
    Click_Command10(ctx);
    EXPECT_TRUE(Polylines().empty());
    EXPECT_EQ(ctx.diagnostics.size(), 2u);
    EXPECT_FALSE(Doc().limits);
  }
}

TEST_F(SheetFrameTest, RegisteredUnderControlNamesAndAliases) {
  context::CommandRegistry registry;
  commands::Register_All_Commands(registry);
  for (const auto& [control, alias] : std::vector<std::pair<std::string, std::string>>{
           {"Command16", "title-init"}, {"Command10", "frame"}, {"Command7", "title"}}) {
    const context::CommandInfo* info = registry.Find(alias);
    ASSERT_NE(info, nullptr) << alias;
    EXPECT_EQ(info->control, control);
  }
  Use_Sheet("210", "297", false);
  // The loop above has already asserted that this alias exists, so the pointer can be used
  // directly. Running the registered entry must draw the same two borders as the click.
  registry.Find("frame")->run(ctx);
  EXPECT_EQ(Polylines().size(), 2u);
}

}  // namespace
}  // namespace vever::sheet
