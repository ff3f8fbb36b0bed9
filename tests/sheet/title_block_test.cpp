/*
 * Checks how the title boxes get their content: the scale wording built from two denominators, the
 * boxes filled from a profile data file by one button click, and the text style chosen for a font.
 * The click tests first write the file or point at a missing one, then read the control boxes and
 * messages back.
 */
#include "sheet/title_block.h"

#include "sheet/drawing_title.h"
#include "sheet_fixture.h"

namespace vever::sheet {
namespace {

using testing::SheetFixture;

TEST(ScaleText, SameOrDifferentDenominators) {
  struct Case {
    std::string h, v;
    ScaleJoin join;
    std::string expected;
  };
  // Denominators are compared as numbers, so 1000 and 1000.0 give one scale. When they differ the
  // vertical one comes first, and the join decides whether a space separates the two.
  const std::vector<Case> cases = {
      {"1000", "1000", ScaleJoin::Tight, "1：1000"},
      {"1000", "1000.0", ScaleJoin::Spaced, "1：1000"},
      {"1000", "200", ScaleJoin::Tight, "纵1：200横1：1000"},
      {"1000", "200", ScaleJoin::Spaced, "纵1：200 横1：1000"},
      {"500", "", ScaleJoin::Tight, "1：500"},  // no vertical scale: one scale
      {"500", "abc", ScaleJoin::Spaced, "1：500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h + " / " + c.v);
    EXPECT_EQ(Format_Scale_Text(c.h, c.v, c.join), c.expected);
  }
}

class TitleInitTest : public SheetFixture {};

TEST_F(TitleInitTest, FillsBoxesFromTheProfileAndProposesTheCorner) {
  Write_Profile("可行性研究", "江南省勘测院", "1000", "200", "1000,2000");
  Click_Command16(ctx);
  const context::ControlState& c = ctx.controls;
  EXPECT_EQ(c.Text("Text7(1)"), "某某水库");
  EXPECT_EQ(c.Text("Text7(2)"), "坝址剖面");
  EXPECT_EQ(c.Text("Text7(3)"), "纵1：200横1：1000");
  EXPECT_EQ(c.Text("Combo1"), "可行性研究");
  EXPECT_EQ(c.Text("Text7(5)"), "江南省勘测院");
  // The corner lies 75 left of and 50 below the profile origin: 1000 - 75 = 925 and 2000 - 50 =
  // 1950.
  EXPECT_EQ(c.Text("Text8"), "925");
  EXPECT_EQ(c.Text("Text9"), "1950") << "one margin clear of the four borehole rows";
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_TRUE(Doc().model_space.empty());
}

TEST_F(TitleInitTest, EmptyStageAndUnitLinesKeepTheBoxes) {
  Write_Profile("", "", "1000", "1000");
  Click_Command16(ctx);
  EXPECT_EQ(ctx.controls.Text("Text7(3)"), "1：1000");
  EXPECT_EQ(ctx.controls.Text("Combo1"), "初步设计");
  EXPECT_EQ(ctx.controls.Text("Text7(5)"), "地质大队");
}

TEST_F(TitleInitTest, FailingPathCheckShowsItsMessageAndStillSetsTheCorner) {
  ctx.controls.Set_Text("txt_zppath", (dir / "missing.PM").string());
  ctx.profile.origin_x = 10.5;
  ctx.profile.origin_y = -3;
  ctx.controls.Set_Text("Text7(1)", "kept");
  Click_Command16(ctx);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"该剖面数据文件不存在,请重新输入或浏览查看！"});
  EXPECT_EQ(ctx.controls.Text("Text7(1)"), "kept");
  // With no file read, the origin already in ctx.profile is used: 10.5 - 75 = -64.5 and -3 - 50 =
  // -53.
  EXPECT_EQ(ctx.controls.Text("Text8"), "-64.5");
  EXPECT_EQ(ctx.controls.Text("Text9"), "-53");
}

TEST(TitleStyle, FontsOfTheListAndOthers) {
  EXPECT_EQ(Title_Style("宋体"), "ST");
  EXPECT_EQ(Title_Style("仿宋体"), "FST");
  EXPECT_EQ(Title_Style("华文新魏"), "HWXW");
  EXPECT_EQ(Title_Style("楷书"), "KSH");
  EXPECT_EQ(Title_Style("隶书"), "LSH");
  EXPECT_EQ(Title_Style("黑体"), "");
}

}  // namespace
}  // namespace vever::sheet
