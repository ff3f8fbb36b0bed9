/*
 * Draws legends into a test document and compares the resulting texts, blocks, hatches and
 * outlines with positions worked out by hand. Click_Command6 runs the whole path: it saves the
 * box's lines to the list file, settles the corner from the text boxes or a pick, then writes the
 * title and one cell per entry. Draw_Legend_Entry and Draw_Hatch_Cell are also called directly to
 * check single cells. The tests share the fixture's context and document, so those that draw
 * several times clear the model space in between.
 */
#include "legend/legend_drawing.h"

#include <gtest/gtest.h>

#include "base/text_codec.h"
#include "cadhost/automation/pick_source.h"
#include "legend/legend_commands.h"
#include "legend_fixture.h"

namespace vever::legend {
namespace {

using cadhost::HAlign;
using cadhost::Point;
using testing::Anchor;
using testing::Gbk_Lines;
using testing::LegendFixture;
using testing::Write_Lines;
namespace fs = std::filesystem;
using testing::Near;

TEST(LegendLayout, ColumnsFillFromTheTopDown) {
  struct Case {
    long long n;
    double ncols;
    long long rows;
  };
  // The row count is entries divided by columns, rounded up: 7 in 3 gives 3. More columns than
  // entries still gives one row, and no entries give none.
  const Case cases[] = {{5, 2, 3}, {4, 2, 2}, {3, 5, 1}, {0, 2, 0}, {1, 1, 1}, {7, 3, 3}, {2, 1e6, 1}};
  for (const Case& c : cases) EXPECT_EQ(Legend_Rows(c.n, c.ncols), c.rows) << c.n << " in " << c.ncols;

  const LegendLayout layout{100, 50, 2, 60, 10};
  // With 3 rows, entries 0 to 2 go down the first column in steps of 20, and entry 3 starts again
  // at the top, one column width to the right.
  const Point expected[] = {{100, 50}, {100, 30}, {100, 10}, {160, 50}, {160, 30}};
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(Near(Legend_Cell(layout, k, 3), expected[k])) << k;
}

class LegendDrawingTest : public LegendFixture {
 protected:
  void SetUp() override {
    LegendFixture::SetUp();
    // A fatal failure in the base SetUp leaves that function alone, so it has to be asked for here
    // before the context is used.
    if (HasFatalFailure()) return;
    // With check5 off the corner comes from Text3 and Text4; with it on, the command asks for a
    // pick.
    ctx.controls.Set_Checked("check5", false);
    // The position in this list decides a hatch's colour, so qb01, in second place, is drawn in
    // colour 2.
    ctx.boreholes.litho_codes = {"qb05", "qb01", ""};
  }

  // The names of the cells, where each starts.
  std::vector<std::pair<std::string, Point>> Texts_From(double x) {
    std::vector<std::pair<std::string, Point>> found;
    for (const cadhost::Text& t : Texts()) {
      if (Near(t.insertion.x - x, 0) || t.insertion.x >= x) found.push_back({t.text, Anchor(t)});
    }
    return found;
  }
  std::vector<std::string> Block_Names() {
    std::vector<std::string> names;
    for (const cadhost::BlockRef& b : Blocks()) names.push_back(b.block_name);
    return names;
  }
};

TEST_F(LegendDrawingTest, EntriesStandInColumnsUnderTheTitle) {
  // The line ends are mixed on purpose: both forms must split the entries. The blank line is kept
  // in the list file but does not shift the cells.
  Set_Box("DCFJX,一\r\n\r\nDCFJX,二\nDCFJX,三\r\nDCFJX,四\r\nDCFJX,五\r\n");
  ctx.controls.Set_Text("Text3", "100");
  ctx.controls.Set_Text("Text4", "50");
  Click_Command6(ctx);

  const cadhost::Text* title = Find_Text("图  例");
  ASSERT_NE(title, nullptr);
  // The title is centred on half the total column width less 20, and stands 30 above the corner:
  // 100 + 60 - 20 = 140 and 50 + 30 = 80.
  EXPECT_TRUE(Near(Anchor(*title), {100 + 2 * 60 / 2 - 20, 80}));
  EXPECT_EQ(title->halign, HAlign::Center);
  EXPECT_TRUE(Near(title->height, 6));
  EXPECT_TRUE(Near(title->width_factor, 1.2));

  const std::pair<const char*, Point> cells[] = {
      {"一", {100, 50}}, {"二", {100, 30}}, {"三", {100, 10}}, {"四", {160, 50}}, {"五", {160, 30}}};
  for (const auto& [name, at] : cells) {
    const cadhost::Text* t = Find_Text(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_TRUE(Near(Anchor(*t), {at.x + 22.5, at.y + 3.5})) << name;
  }
  // The list file holds the box's lines, and empty lines took no cell.
  EXPECT_EQ(Read_Legend_File(), Gbk_Lines({"DCFJX,一", "", "DCFJX,二", "DCFJX,三", "DCFJX,四", "DCFJX,五"}));
}

TEST_F(LegendDrawingTest, TitleSpansAllColumnsAndAnEmptyListDrawsOnlyIt) {
  Write_Lines(Legend_File(), {"old"});
  Set_Box("");
  ctx.controls.Set_Text("Text2(0)", "5");
  Click_Command6(ctx);
  ASSERT_EQ(Doc().model_space.size(), 1u);
  ASSERT_NE(Find_Text("图  例"), nullptr);
  // Five columns of 60 give 150 - 20 = 130 even though no entry fills them: the title goes by the
  // column count asked for, not by the columns used.
  EXPECT_TRUE(Near(Anchor(*Find_Text("图  例")), {5 * 60 / 2 - 20, 30}));
  EXPECT_EQ(Read_Legend_File(), "") << "replaced without asking";
  EXPECT_TRUE(ui.Events().empty());
}

TEST_F(LegendDrawingTest, ColumnCountAndBoxesThatAreNoNumber) {
  struct Case {
    const char* ncols;
    const char* colw;
    double second_x;  // where the second of two entries stands
  };
  // Counts below one and text without a number give one column, so the second entry stands under
  // the first. "2列" still counts as 2 by its leading digit, but the width "5x" is not read as 5
  // and leaves the second entry at x 0.
  const Case cases[] = {{"1", "60", 0},   {"2.7", "60", 60}, {"0", "60", 0}, {"-3", "60", 0},
                        {"abc", "60", 0}, {"2列", "50", 50}, {"2", "5x", 0}};
  for (const Case& c : cases) {
    // Without this, Find_Text could return an entry drawn in an earlier round.
    Doc().model_space.clear();
    Set_Box("DCFJX,一\r\nDCFJX,二\r\n");
    ctx.controls.Set_Text("Text2(0)", c.ncols);
    ctx.controls.Set_Text("Text2(1)", c.colw);
    Click_Command6(ctx);
    const cadhost::Text* second = Find_Text("二");
    ASSERT_NE(second, nullptr) << c.ncols;
    EXPECT_TRUE(Near(Anchor(*second).x, c.second_x + 22.5)) << c.ncols << " / " << c.colw;
  }
}

TEST_F(LegendDrawingTest, StratumCellAndTheDefaultCellForUnknownKinds) {
  Provide_Blocks({"tlk"});
  Draw_Legend_Entry(ctx, 10, 20, "DC,Q$4^al,第四系全新统");
  // The kind is matched with its case, so "dc" is unknown. The default cell then shows its own
  // fixed symbol and words, and nothing of the entry's text appears.
  Draw_Legend_Entry(ctx, 10, 0, "dc,Q$2,第四系中更新统");

  struct Expected {
    const char* text;
    Point at;
    double height;
    double width_factor;
  };
  // In Q$4^al the part after ^ is raised and the part after $ lowered, both beside the Q: for a
  // cell at y 20 they stand at 25.5 and 22.55. The raised part is drawn first, and the comparison
  // below goes by drawing order.
  const Expected texts[] = {
      {"Q", {15, 23}, 5, 0.9},      {"al", {19.5, 25.5}, 2, 0.8},
      {"4", {19.5, 22.55}, 2, 0.8}, {"第四系全新统", {32.25, 23.5}, 3.5, 0.8},
      {"Q", {15, 3}, 5, 0.9},       {"al", {19.5, 5.5}, 2, 0.8},
      {"4", {19.5, 2.55}, 2, 0.8},  {" 第四系人工堆积", {32.25, 3.5}, 3.5, 0.8},
  };
  const auto drawn = Texts();
  ASSERT_EQ(drawn.size(), std::size(texts));
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].text, texts[i].text) << i;
    EXPECT_TRUE(Near(drawn[i].insertion, texts[i].at)) << i;
    EXPECT_EQ(drawn[i].halign, HAlign::Left) << i;
    EXPECT_TRUE(Near(drawn[i].height, texts[i].height)) << i;
    EXPECT_TRUE(Near(drawn[i].width_factor, texts[i].width_factor)) << i;
  }
  const auto boxes = Blocks();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].block_name, "tlk");
  EXPECT_TRUE(Near(boxes[0].insertion, {10, 20}));
  // The box block is scaled by 10, unlike the symbol blocks, which go in at scale 1.
  EXPECT_TRUE(Near(boxes[0].x_scale, 10) && Near(boxes[0].y_scale, 10));
}

TEST_F(LegendDrawingTest, HatchCellTakesTheColumnColour) {
  Draw_Hatch_Cell(ctx, 0, 0, "QB01,粘土");
  ASSERT_EQ(Hatches().size(), 1u);
  EXPECT_EQ(base::To_Lower_Ascii(Hatches()[0].pattern_name), "qb01");
  EXPECT_EQ(Hatches()[0].props.color, 2) << "second code of litho_codes";
  EXPECT_TRUE(Near(Hatches()[0].pattern_scale, 10));
  ASSERT_EQ(Polylines().size(), 1u);
  EXPECT_EQ(vever::testing::Points(Polylines()[0]),
            (std::vector<Point>{{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}}));
  ASSERT_NE(Find_Text("粘土"), nullptr);

  // A pattern found nowhere loses the hatch only.
  Draw_Hatch_Cell(ctx, 0, -20, "zz99,未知");
  EXPECT_EQ(Hatches().size(), 1u);
  EXPECT_EQ(Polylines().size(), 2u);
  ASSERT_NE(Find_Text("未知"), nullptr);
  EXPECT_TRUE(Near(Find_Text("未知")->insertion, {22.25, -16.5}));
}

TEST_F(LegendDrawingTest, HatchCellOfACodeWithoutPatternShowsThePlaceholder) {
  // Puts the shipped patterns within reach, the placeholder among them. The unknown code is then
  // hatched with zz00 and reported, where a placeholder out of reach would mean no hatch.
  ctx.session.acad_app->Preferences().support_paths.push_back(std::string(kShippedSupport) + "/pat");
  Draw_Hatch_Cell(ctx, 0, 0, "xx99,未知");
  ASSERT_EQ(Hatches().size(), 1u);
  EXPECT_EQ(Hatches()[0].pattern_name, "zz00");
  ASSERT_EQ(ctx.diagnostics.size(), 1u);
  EXPECT_NE(ctx.diagnostics[0].reason.find("code xx99 (legend)"), std::string::npos)
      << ctx.diagnostics[0].reason;
}

TEST_F(LegendDrawingTest, SymbolBlocksByKindAndCode) {
  Provide_Blocks({"FH4", "TSL3", "TSL13", "ZK2", "ZK6", "QF", "QYYZY", "DXSW", "ZK", "ZK_KSGC", "BG"});
  // Most names join kind and code, as TSL1 and 3 give TSL13, and the sample code is put in upper
  // case first: yzy gives QYYZY. QF, SW, ZKBH, KSGC and BG have one fixed block each, whatever
  // their second field holds.
  const std::pair<const char*, const char*> cases[] = {
      {"FH,4,全风化下限", "FH4"},
      {"TSL,3,弱透水下限", "TSL3"},
      {"TSL1,3,1Lu＜q≤10Lu(弱透水层)", "TSL13"},
      {"ZK,2,钻孔（机钻钻孔类型）", "ZK2"},
      {"ZK,6,静力触探钻孔", "ZK6"},
      {"QF,f,第四系与基岩分界线", "QF"},
      {"QY,yzy,3,原状样", "QYYZY"},
      {"SW,122.55,2023", "DXSW"},
      {"ZKBH,ZK1,125.7,30.5", "ZK"},
      {"KSGC,30.50-95.20", "ZK_KSGC"},
      {"BG,12,标贯击数", "BG"},
  };
  for (const auto& [entry, block] : cases) {
    Doc().model_space.clear();
    Draw_Legend_Entry(ctx, 5, 5, entry);
    ASSERT_EQ(Block_Names(), std::vector<std::string>{block}) << entry;
    EXPECT_TRUE(Near(Blocks()[0].insertion, {5, 5}));
    EXPECT_TRUE(Near(Blocks()[0].x_scale, 1));
  }
  // Their descriptions are the blocks' own wording.
  Doc().model_space.clear();
  Draw_Legend_Entry(ctx, 0, 0, "FH,4,全风化下限");
  Draw_Legend_Entry(ctx, 0, 0, "ZK,2,钻孔（机钻钻孔类型）");
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(ui.Events().empty());
}

TEST_F(LegendDrawingTest, SymbolTextsStandWhereTheBlocksLeaveRoom) {
  struct Expected {
    const char* text;
    Point at;
    HAlign align;
    double height;
  };
  struct Case {
    const char* entry;
    std::vector<Expected> texts;
  };
  // Entries are drawn at the origin, so the points are offsets within a cell. Texts are compared
  // by index, which makes the drawing order part of the expectation. YZY and RDY write the number
  // without the description, while A1 and d1 write both.
  const Case cases[] = {
      {"ZKBH,ZK1,125.7,30.5",
       {{"ZK1", {6.5, 3.5}, HAlign::Right, 3},
        {"125.7", {12, 6.2}, HAlign::Center, 3},
        {"30.5", {12, 1}, HAlign::Center, 3},
        {"孔号 孔口高程(m)/孔深(m)", {22.5, 3.5}, HAlign::Left, 3.5}}},
      {"SW,122.55,2023-04-05",
       {{"122.55", {12, 6.2}, HAlign::Center, 3},
        {"2023-04-05", {12, 1}, HAlign::Center, 3},
        {"地下水位(m)及观测日期", {22.5, 3.5}, HAlign::Left, 3.5}}},
      {"BG,12,标贯击数", {{"12", {13, 3.5}, HAlign::Right, 3}}},
      {"XJPM,交3-3′",
       {{"交3-3′", {10, 5}, HAlign::Center, 3.5}, {"交叉剖面", {22.5, 3.5}, HAlign::Left, 3.5}}},
      {"PMFX,N45°E", {{"N45°E", {10, 5}, HAlign::Center, 3.5}, {"剖面方向", {22.5, 3.5}, HAlign::Left, 3.5}}},
      {"KSGC,30.50-95.20",
       {{"30.50-95.20", {10, 5}, HAlign::Middle, 2.5},
        {"孔深(m)-孔底高程(m)", {22.5, 3.5}, HAlign::Left, 3.5}}},
      {"DCFJX,地层分界线", {{"地层分界线", {22.5, 3.5}, HAlign::Left, 3.5}}},
      // Sample numbers end left of the column symbol in the middle of the box.
      {"QY,YZY,3,原状样", {{"3", {7.8, 3.5}, HAlign::Right, 3}}},
      {"QY,RDY,4,扰动样", {{"4", {7.8, 3.5}, HAlign::Right, 3}}},
      {"QY,A1,5,取样及编号",
       {{"5", {7.8, 3.5}, HAlign::Right, 3}, {"取样及编号", {22.5, 3.5}, HAlign::Left, 3.5}}},
      {"QY,d1,6,取水样及编号",
       {{"6", {10, 3.2}, HAlign::Middle, 3}, {"取水样及编号", {22.5, 3.5}, HAlign::Left, 3.5}}},
  };
  for (const Case& c : cases) {
    Doc().model_space.clear();
    Draw_Legend_Entry(ctx, 0, 0, c.entry);  // no blocks provided: the texts are written all the same
    const auto drawn = Texts();
    ASSERT_EQ(drawn.size(), c.texts.size()) << c.entry;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].text, c.texts[i].text) << c.entry;
      EXPECT_TRUE(Near(Anchor(drawn[i]), c.texts[i].at)) << c.entry << " " << drawn[i].text;
      EXPECT_EQ(drawn[i].halign, c.texts[i].align) << c.entry << " " << drawn[i].text;
      EXPECT_TRUE(Near(drawn[i].height, c.texts[i].height)) << c.entry;
    }
  }
  EXPECT_TRUE(Blocks().empty());
  EXPECT_TRUE(ui.Events().empty()) << "missing symbol files are left out silently";
}

TEST_F(LegendDrawingTest, LongSampleNumberStaysInsideItsBox) {
  Draw_Legend_Entry(ctx, 0, 0, "QY,YZY,ZK12-10,原状样");
  const cadhost::Text* number = Find_Text("ZK12-10");
  ASSERT_NE(number, nullptr);
  // Right-aligned at 7.8: its width (at most 0.8 of its height per character) leaves 0.6 to the left.
  EXPECT_LE(0.8 * number->height * number->width_factor * 7, 7.2 + 1e-9);
}

TEST(LegendCells, EachEntryOnceAndOnlyWithWords) {
  // Entries whose words are empty or blank are dropped, like the empty line. The second sy01
  // differs from the first by a trailing blank and counts as the same cell. The rest keep their
  // order.
  const std::vector<std::string> entries = {
      "TSL,1,",       "TSL,2,微透水下限",          "", "TC,sy01,砂岩", "TC,sy01,砂岩 ", "TSL,1, ",
      "DC,Q4,第四系", "TSL1,1,q≤0.1Lu(极微透水层)"};
  EXPECT_EQ(Legend_Cells(entries), (std::vector<std::string>{"TSL,2,微透水下限", "TC,sy01,砂岩",
                                                             "DC,Q4,第四系", "TSL1,1,q≤0.1Lu(极微透水层)"}));
}

TEST_F(LegendDrawingTest, UnreadableSymbolBlockIsShownAndTheLegendGoesOn) {
  // A file that exists but cannot be read gives one message, whereas a missing one is passed over
  // silently. The cell's own text and the next entry are still drawn.
  Write_Lines(dir / "tq" / "BG.dwg", {"not a drawing"});
  Set_Box("BG,12,标贯击数\r\nDCFJX,地层分界线\r\n");
  Click_Command6(ctx);
  EXPECT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(Find_Text("12"), nullptr);
  EXPECT_NE(Find_Text("地层分界线"), nullptr);
}

TEST_F(LegendDrawingTest, OtherBlockOrTheDefaultCellInItsPlace) {
  Provide_Blocks({"TK1", "tlk"});
  // The second field is used as the block's name. If that block is found it stands alone, without
  // the description; if not, the default cell replaces the whole entry and its words are lost too.
  Draw_Legend_Entry(ctx, 0, 0, "OTHERS,TK1,说明");
  EXPECT_EQ(Block_Names(), std::vector<std::string>{"TK1"});
  EXPECT_TRUE(Texts().empty());

  Doc().model_space.clear();
  Draw_Legend_Entry(ctx, 0, 0, "OTHERS,TK2,说明");
  EXPECT_EQ(Block_Names(), std::vector<std::string>{"tlk"});
  EXPECT_NE(Find_Text(" 第四系人工堆积"), nullptr);
  EXPECT_EQ(Find_Text("说明"), nullptr);
}

TEST_F(LegendDrawingTest, PickedCornerIsKeptInTheBoxes) {
  cadhost::ScriptedPickSource picks;
  ctx.session.acad_app->Set_Pick_Source(&picks);
  ctx.controls.Set_Checked("check5", true);
  Set_Box("DCFJX,一\r\n");
  picks.Queue_Point({300.5, -40});
  Click_Command6(ctx);
  EXPECT_EQ(ctx.controls.Text("Text3"), "300.5");
  EXPECT_EQ(ctx.controls.Text("Text4"), "-40");
  EXPECT_EQ(picks.prompts, std::vector<std::string>{kLegendPickPrompt});
  ASSERT_FALSE(ui.Events().empty());
  // The CAD window, known by its caption, is brought to the front before anything else is shown,
  // so that the user can pick in it.
  EXPECT_EQ(ui.Events()[0].kind, base::RecordingUi::Event::Kind::Front);
  EXPECT_EQ(ui.Events()[0].text, ctx.session.acad_app->Caption());
  ASSERT_NE(Find_Text("一"), nullptr);
  // The picked corner plus the usual text offset: 300.5 + 22.5 = 323 and -40 + 3.5 = -36.5.
  EXPECT_TRUE(Near(Anchor(*Find_Text("一")), {323, -36.5}));

  // A cancelled pick keeps the boxes.
  Doc().model_space.clear();
  picks.Queue_Cancel();
  Click_Command6(ctx);
  EXPECT_EQ(ctx.controls.Text("Text3"), "300.5");
  ASSERT_NE(Find_Text("一"), nullptr);
  EXPECT_TRUE(Near(Anchor(*Find_Text("一")), {323, -36.5}));
  // The pick source is local to this test while the program object outlives the body, so the
  // pointer is taken back before it dangles.
  ctx.session.acad_app->Set_Pick_Source(nullptr);
}

TEST_F(LegendDrawingTest, UnwritableListFileStillDrawsTheBox) {
  // The folder does not exist, so saving the list fails. The drawing must therefore take its
  // entries from the box and not read them back from the file.
  ctx.pm_base = (dir / "no such folder" / "P1").string();
  Set_Box("DCFJX,一\r\n");
  Click_Command6(ctx);
  EXPECT_NE(Find_Text("一"), nullptr);
  EXPECT_FALSE(ctx.diagnostics.empty());
}

TEST_F(LegendDrawingTest, WithoutTheCadProgramOnlyItsMessageIsShown) {
  Provide_Blocks({"BG", "DCFJX"});
  host.Set_Unavailable(true);
  // Drops the connection already held, so the command has to ask the host again and meets the
  // refusal. The reset clears the host pointer too, which is why it is set once more.
  ctx.session = {};
  ctx.session.host = &host;
  ctx.controls.Set_Checked("check5", true);
  Set_Box("BG,12,标贯击数\r\nDCFJX,地层分界线\r\n");
  Click_Command6(ctx);
  // A pick and two symbol blocks would each need the program, yet the failure is told once. The
  // list file is written all the same, as it does not depend on the drawing.
  EXPECT_EQ(ui.Messages().size(), 1u) << "the session's message alone";
  EXPECT_EQ(Read_Legend_File(), Gbk_Lines({"BG,12,标贯击数", "DCFJX,地层分界线"}));
}

}  // namespace
}  // namespace vever::legend
