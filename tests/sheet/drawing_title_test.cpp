/*
 * Runs the title command through Click_Command7 and checks the two texts it leaves in the drawing.
 * The command first refreshes the text boxes from the profile file named in txt_zppath, then asks
 * for a point, then writes the title there and the scale line below it. Each test therefore has to
 * set its boxes and queue a pick or a cancel before the click.
 */
#include "sheet/drawing_title.h"

#include "sheet_fixture.h"

namespace vever::sheet {
namespace {

using cadhost::Point;
using testing::SheetFixture;
using vever::testing::Anchor;
using vever::testing::Near;
using vever::testing::Points;

class DrawingTitleTest : public SheetFixture {};

TEST_F(DrawingTitleTest, TitleAndScaleLineCentredAtThePick) {
  Write_Profile("", "", "1000", "1000");
  picks.Queue_Point({500, 800});
  Click_Command7(ctx);
  EXPECT_EQ(picks.prompts, std::vector<std::string>{kTitlePrompt});
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  // The title joins the first two lines of the profile file, with nothing between them.
  EXPECT_EQ(texts[0].text, "某某水库坝址剖面");
  EXPECT_EQ(texts[0].height, 10);
  EXPECT_EQ(texts[0].width_factor, 0.75);
  EXPECT_EQ(texts[0].style, "HWXW");
  EXPECT_EQ(texts[0].halign, cadhost::HAlign::Center);
  EXPECT_TRUE(Near(Anchor(texts[0]), {500, 800}));
  // Equal horizontal and vertical denominators collapse into a single ratio.
  EXPECT_EQ(texts[1].text, "比例: 1：1000");
  // The scale line is 0.55 of the title height: 5.5 for 10 here, 2.2 for 4 in the next test.
  EXPECT_DOUBLE_EQ(texts[1].height, 5.5);
  EXPECT_EQ(texts[1].width_factor, 0.75);
  EXPECT_EQ(texts[1].style, "FST");
  EXPECT_TRUE(Near(Anchor(texts[1]), {500, 780}));
  EXPECT_TRUE(ctx.diagnostics.empty());
}

TEST_F(DrawingTitleTest, ScaleLineTwentyBelowWhateverTheHeightAndFontChoosesStyle) {
  Write_Profile("", "", "1000", "200");
  ctx.controls.Set_Text("Text10(0)", "4");
  ctx.controls.Set_Text("Text10(1)", "1.2");
  ctx.controls.Set_Text("Combo4", "隶书");
  picks.Queue_Point({0, 0});
  Click_Command7(ctx);
  // With different denominators both ratios are written, the vertical one first, and the result is
  // put back in the box.
  EXPECT_EQ(ctx.controls.Text("Text7(3)"), "纵1：200 横1：1000");
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].style, "LSH");
  EXPECT_EQ(texts[0].height, 4);
  EXPECT_EQ(texts[0].width_factor, 1.2);
  EXPECT_DOUBLE_EQ(texts[1].height, 2.2);
  EXPECT_TRUE(Near(Anchor(texts[1]), {0, -20}));
}

TEST_F(DrawingTitleTest, UnknownFontKeepsTheActiveStyle) {
  Write_Profile("", "", "1000", "1000");
  ctx.controls.Set_Text("Combo4", "黑体");
  picks.Queue_Point({0, 0});
  Click_Command7(ctx);
  // A font name without a style of its own is no error: the title takes FST, the style the scale
  // line uses too.
  EXPECT_EQ(Texts().at(0).style, "FST");
  EXPECT_TRUE(ctx.diagnostics.empty());
}

// The message does not stop the command, so a pick is still needed and the texts come from what
// the boxes already held.
TEST_F(DrawingTitleTest, MissingProfileWritesTheBoxesAsTheyAre) {
  ctx.controls.Set_Text("txt_zppath", (dir / "missing.PM").string());
  ctx.controls.Set_Text("Text7(1)", "上");
  ctx.controls.Set_Text("Text7(2)", "下");
  ctx.controls.Set_Text("Text7(3)", "1：200");
  picks.Queue_Point({10, 10});
  Click_Command7(ctx);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"该剖面数据文件不存在,请重新输入或浏览查看！"});
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[0].text, "上下");
  EXPECT_EQ(Texts()[1].text, "比例: 1：200");
}

// The cancel comes after the refresh, so the boxes change although nothing is drawn.
TEST_F(DrawingTitleTest, CancelledPickDrawsNothingAndSaysNothing) {
  Write_Profile("可行性研究", "", "1000", "1000");
  picks.Queue_Cancel();
  Click_Command7(ctx);
  EXPECT_TRUE(Doc().model_space.empty());
  EXPECT_TRUE(ui.Messages().empty());
  // The boxes were refreshed before the pick and stay so.
  EXPECT_EQ(ctx.controls.Text("Text7(1)"), "某某水库");
  EXPECT_EQ(ctx.controls.Text("Combo1"), "可行性研究");
}

}  // namespace
}  // namespace vever::sheet
