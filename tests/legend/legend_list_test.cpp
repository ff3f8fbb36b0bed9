/*
 * Follows the legend list from data files to text box, to the saved GBK file and back. Tests
 * either press the buttons, Click_Command8 to fill the box and Click_Command5 to save it, which
 * brings in the path check and the questions, or call Build_Legend_List, Load_Legend_File and
 * Write_Legend_File directly to skip them. The box, the scripted answers in ui and the scratch
 * folder are shared state, so an answer has to be queued before the click that asks for it, and a
 * file written earlier in a test still counts later.
 */
#include "legend/legend_list.h"

#include <gtest/gtest.h>

#include "base/line_file.h"
#include "legend/legend_commands.h"
#include "legend_fixture.h"

namespace vever::legend {
namespace {

using testing::Gbk_Lines;
using testing::LegendFixture;
using testing::Write_Lines;
namespace fs = std::filesystem;

// Joins lines with CR LF as Gbk_Lines does but leaves them unencoded, since the box holds program
// text and only the file holds GBK bytes. An empty entry still gives a bare line end.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class LegendListTest : public LegendFixture {
 protected:
  // Hole zk1 (machine drilled, every item) and ZK2 (cone penetration, no items).
  void Write_Data_Set() {
    const fs::path holes = dir / "holes";
    // Three lines per hole: the name, the position and a third that is "-" here.
    Write_Lines(dir / "P1.-k", {"zk1", "20", "-", "ZK2", "70", "-"});
    Write_Lines(holes / "zk1.ZK",
                {"zk1,1", "30.5,m", "125.7", "X=1,Y=2", "0,cpt", "2023-04-01", "2023-04-05"});
    Write_Lines(holes / "ZK2.ZK", {"ZK2,6", "10,m", "100", "X=1,Y=2", "3,cpt", "2023-04-01", "2023-04-05"});
    Write_Lines(holes / "zk1.-b", {"5,Q$4^al", "30.5,q$2+3^al"});
    Write_Lines(holes / "zk1.-c", {"5,QB01", "30.5,ab12"});
    // Code 0 gives no legend line, while F and f stay two separate QF lines. Hole zk1 has type 1
    // and still yields ZK,2; holes of type 1 without this file yield ZK,1.
    Write_Lines(holes / "zk1.-g", {"1,0", "2,F", "3,f", "4,4", "5,W"});
    Write_Lines(holes / "zk1.-m", {"10", "15", "0.05"});
    // The water level is expected as an elevation: hole top 125.7 less depth 3.15 gives 122.55.
    Write_Lines(holes / "zk1.-l", {"3.15,2023-04-05"});
    Write_Lines(holes / "zk1.-q", {"3.0", "3.3", "12"});
    Write_Lines(holes / "zk1.-o", {"1.5", "1.7", "1,1"});
    // The name of ab12 comes from this header line. QB01 is named 粘土 although its pattern header
    // says "test", so that name has another source.
    Write_Lines(dir / "sys" / "pat" / "ab12.pat", {"*ab12,砂岩", "45, 0,0, 0,1"});
    Write_Lines(dir / "P1.-j", {"120,3"});
    Write_Lines(dir / "P1.-g", {"0,45"});
  }
};

TEST_F(LegendListTest, BuildsOneLinePerSymbolOfTheData) {
  Write_Data_Set();
  Click_Command8(ctx);
  // The order of the lines is part of the expectation. KSGC pairs the depth 30.5 with the bottom
  // elevation 125.7 - 30.5 = 95.2, and ZKBH shows the first hole alone, its name in capitals.
  EXPECT_EQ(Box(), Lines({
                       "DC,Q$4^al,第四系全新统冲积层",
                       "DC,q$2+3^al,第四系中上更新统冲积层",
                       "TC,QB01,粘土",
                       "TC,ab12,砂岩",
                       "QF,F,第四系与基岩分界线",
                       "QF,f,第四系与基岩分界线",
                       "FH,4,全风化下限",
                       "FH,W,w",
                       "TSL,1,",
                       "TSL1,1,q≤0.1Lu(极微透水层)",
                       "SW,122.55,2023-04-05",
                       "BG,12,标贯击数",
                       "QY,YZY,1,原状样",
                       "ZKBH,ZK1,125.7,30.5",
                       "ZK,2,钻孔（机钻钻孔类型）",
                       "ZK,6,静力触探钻孔",
                       "KSGC,30.50-95.20",
                       "XJPM,交3-3′",
                       "PMFX,N45°E",
                       "DCFJX,地层分界线",
                   }));
  EXPECT_TRUE(ui.Events().empty()) << "no legend file: no question";
}

// The crossing mark is read from its own file, so it survives a missing hole list. The old box
// text must be replaced, not extended.
TEST_F(LegendListTest, WithoutHoleListOnlyTheFixedLinesRemain) {
  Write_Lines(dir / "P1.-j", {"120,3"});
  Set_Box("old");
  Click_Command8(ctx);
  EXPECT_EQ(Box(), Lines({"ZK,1,钻孔（土钻钻孔类型）", "XJPM,交3-3′", "DCFJX,地层分界线"}));
}

TEST_F(LegendListTest, LinesDrawnBetweenTheHolesGetTheirEntries) {
  Write_Lines(dir / "P1.-w", {"0,100", "50,98"});
  Write_Lines(dir / "P1.-c1", {"0,90", "50,88"});
  Write_Lines(dir / "P1.-t3", {"10,80", "40,78"});
  const std::string fixed = "ZK,1,钻孔（土钻钻孔类型）\r\nDCFJX,地层分界线\r\n";
  Build_Legend_List(ctx);
  EXPECT_EQ(Box(), fixed) << "boxes off: no entries";
  // The same files are on disk for both builds, so the boxes alone make the difference. The 3 in
  // TSL,3 is the digit of the file P1.-t3.
  for (const char* box : {"chk_js(0)", "chk_js(2)", "chk_js(3)"}) ctx.controls.Set_Checked(box, true);
  Build_Legend_List(ctx);
  EXPECT_EQ(Box(), fixed + Lines({"YXFJX,岩性分界线", "TSL,3,弱透水下限", "DXSWX,地下水位线"}));
}

TEST_F(LegendListTest, HolesWithoutCodedWeatheringAreSoilDrilled) {
  Write_Lines(dir / "P1.-k", {"ZK2", "70", "-", "ZK3", "80", "-", "ZK4", "90", "-"});
  for (const char* hole : {"ZK2", "ZK3", "ZK4"}) {
    const std::string type = std::string(hole) == "ZK3" ? "1" : "6";
    Write_Lines(dir / "holes" / (std::string(hole) + ".ZK"),
                {std::string(hole) + "," + type, "10,m", "100", "X", "0,cpt", "d", "d"});
  }
  Build_Legend_List(ctx);
  // Two holes of type 6 share one ZK line, and ZK,1 precedes ZK,6 although a type 6 hole is listed
  // first.
  EXPECT_EQ(Box(), Lines({"ZKBH,ZK2,100,10", "ZK,1,钻孔（土钻钻孔类型）", "ZK,6,静力触探钻孔",
                          "KSGC,10.00-90.00", "DCFJX,地层分界线"}));
}

TEST_F(LegendListTest, MarkLabelsNeedBothFieldsOfTheFirstLine) {
  struct Case {
    std::vector<std::string> lines;
    bool found;
    std::string label;
  };
  // The label is made from the second field, 3 giving 交3-3′, but an empty first field also rejects
  // the line. In the last case a valid second line must not stand in for the empty first one.
  const Case crossing[] = {
      {{"120,3"}, true, "交3-3′"}, {{"120,"}, false, ""},    {{",3"}, false, ""}, {{}, false, ""},
      {{"120"}, false, ""},        {{"", "5,6"}, false, ""},
  };
  for (const Case& c : crossing) {
    Write_Lines(dir / "P1.-j", c.lines);
    const MarkLabel label = Read_Crossing_Label(ctx);
    EXPECT_EQ(label.found, c.found) << ::testing::PrintToString(c.lines);
    if (c.found) {
      EXPECT_EQ(label.label, c.label);
    }
  }
  EXPECT_FALSE(Read_Direction_Label(ctx).found) << "no direction file";
  Write_Lines(dir / "P1.-G", {"0,45"});
  EXPECT_EQ(Read_Direction_Label(ctx).label, "N45°E");
  // Bearings past 90° are counted back from south: 180 - 135.5 = 44.5, hence S44.5°E.
  Write_Lines(dir / "P1.-G", {"0,135.5"});
  EXPECT_EQ(Read_Direction_Label(ctx).label, "S44.5°E") << "the quadrant bearing, as on the profile";
}

TEST_F(LegendListTest, ExistingFileAsksWhatToDo) {
  struct Case {
    base::InputAnswer answer;
    std::string box_after;
  };
  const std::string rebuilt = Lines({"ZK,1,钻孔（土钻钻孔类型）", "DCFJX,地层分界线"});
  // Only 3 keeps the box and only 2 opens the file, blanks around the digit ignored. Everything
  // else rebuilds, even a cancelled input whose text is "2".
  const Case cases[] = {
      {{false, "3"}, "kept"},
      {{false, "2"}, Lines({"TC,qb01,粘土", ""})},
      {{false, " 2 "}, Lines({"TC,qb01,粘土", ""})},
      {{false, "1"}, rebuilt},
      {{false, ""}, rebuilt},
      {{true, "2"}, rebuilt},
      {{false, "abc"}, rebuilt},
      {{false, "7"}, rebuilt},
  };
  for (const Case& c : cases) {
    Write_Lines(Legend_File(), {"TC,qb01,粘土", ""});
    // Reset in each round, otherwise a box left by the previous answer could pass for the result
    // of this one.
    Set_Box("kept");
    ui.Clear();
    ui.Queue_Input(c.answer);
    Click_Command8(ctx);
    EXPECT_EQ(Box(), c.box_after) << c.answer.text << (c.answer.cancelled ? " (cancelled)" : "");
    ASSERT_EQ(ui.Events().size(), 1u);
    EXPECT_EQ(ui.Events()[0].text, kLegendExistsPrompt);
    EXPECT_EQ(ui.Events()[0].title, kLegendExistsTitle);
  }
}

TEST_F(LegendListTest, OpeningAnEmptyFileEmptiesTheBox) {
  // The file exists with no lines, so the question is still asked and opening it has to clear the
  // box rather than count as a failure.
  Write_Lines(Legend_File(), {});
  Set_Box("kept");
  Click_Command8(ctx);  // no scripted answer: the proposed "2"
  EXPECT_EQ(Box(), "");
}

// The click must stop at the failed path check, before the box is touched, and show a single
// message.
TEST_F(LegendListTest, PathCheckFailureLeavesTheBox) {
  ctx.controls.Set_Text("txt_zppath", (dir / "missing.PM").string());
  Set_Box("kept");
  Click_Command8(ctx);
  EXPECT_EQ(Box(), "kept");
  EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(LegendListTest, SaveEndsEveryLineWithCrLf) {
  // Bare LF ends go in, CR LF must come out.
  Set_Box("DC,Q$4,第四系全新统\nDCFJX,地层分界线\n");
  Click_Command5(ctx);
  EXPECT_EQ(Read_Legend_File(), Gbk_Lines({"DC,Q$4,第四系全新统", "DCFJX,地层分界线"}));
  EXPECT_TRUE(ui.Events().empty()) << "a new file is written without asking";

  Set_Box("DC,Q$4,第四系全新统\r\nDCFJX");  // a last line without its line end gets one
  // Called directly because the file now exists and the button would ask before overwriting.
  ASSERT_TRUE(Write_Legend_File(ctx));
  EXPECT_EQ(Read_Legend_File(), Gbk_Lines({"DC,Q$4,第四系全新统", "DCFJX"}));
}

// Saving, opening and saving again must not change the file, whether the list was built here or
// holds the empty last line that earlier versions added at every save.
TEST_F(LegendListTest, SavedListOpensAndSavesUnchanged) {
  const std::vector<std::string> first_files[] = {
      {},
      {"DC,Q$4^al,第四系全新统", "DCFJX,地层分界线"},
      {"DC,Q$4^al,第四系全新统", "DCFJX,地层分界线", ""},
      {"TC,qb01,粘土", "", "DCFJX,地层分界线", "", ""},
  };
  for (const std::vector<std::string>& lines : first_files) {
    // The bytes are written without the code under test, so the first save is compared with an
    // independent original.
    ASSERT_TRUE(base::Write_File_Atomic(Legend_File().string(), Gbk_Lines(lines)));
    const std::string first = Read_Legend_File();
    // A line end added or dropped on each pass would show up here as a growing or shrinking file.
    for (int round = 0; round < 3; ++round) {
      Load_Legend_File(ctx);
      EXPECT_EQ(Box(), Lines(lines));
      ASSERT_TRUE(Write_Legend_File(ctx));
      EXPECT_EQ(Read_Legend_File(), first) << ::testing::PrintToString(lines) << " round " << round;
    }
  }
  Write_Data_Set();
  Build_Legend_List(ctx);
  // A built list must also survive GBK, including signs such as ≤, ′ and °.
  const std::string built = Box();
  ASSERT_TRUE(Write_Legend_File(ctx));
  const std::string saved = Read_Legend_File();
  Load_Legend_File(ctx);
  EXPECT_EQ(Box(), built);
  ASSERT_TRUE(Write_Legend_File(ctx));
  EXPECT_EQ(Read_Legend_File(), saved);
}

TEST_F(LegendListTest, SaveOverAnExistingFileAsksFirst) {
  Write_Lines(Legend_File(), {"old"});
  const std::string old_bytes = Read_Legend_File();
  Set_Box("new");
  Click_Command5(ctx);  // unanswered: No
  EXPECT_EQ(Read_Legend_File(), old_bytes);
  ASSERT_EQ(ui.Events().size(), 1u);
  EXPECT_EQ(ui.Events()[0].text, kOverwritePrompt);
  EXPECT_EQ(ui.Events()[0].icon, base::MessageIcon::Exclamation);

  ui.Queue_Yes_No(true);
  Click_Command5(ctx);
  EXPECT_EQ(Read_Legend_File(), Gbk_Lines({"new"}));
}

// The list belongs to the data set: a link at its name is replaced by the file, and whatever it
// pointed to outside the set is left alone.
TEST_F(LegendListTest, SaveReplacesALinkInsteadOfWritingThroughIt) {
  Write_Lines(dir / "elsewhere" / "list.txt", {"not ours"});
  const std::string outside = Gbk_Lines({"not ours"});
  // Creating a symlink fails if the name is taken; removing an absent file is harmless.
  fs::remove(Legend_File());
  fs::create_symlink(dir / "elsewhere" / "list.txt", Legend_File());
  Set_Box("new");
  ASSERT_TRUE(Write_Legend_File(ctx));
  EXPECT_FALSE(fs::is_symlink(Legend_File()));
  EXPECT_EQ(Read_Legend_File(), Gbk_Lines({"new"}));
  EXPECT_EQ(base::Read_File_Bytes((dir / "elsewhere" / "list.txt").string()), outside);
}

TEST_F(LegendListTest, SaveFailuresAreShownAndLoseNothing) {
  Write_Lines(Legend_File(), {"old"});
  const std::string old_bytes = Read_Legend_File();
  Set_Box("DC,Q$4,\U0001F600");  // GBK cannot hold it
  // The user agrees to overwrite, so what protects the old file is that encoding fails before
  // anything is replaced.
  ui.Queue_Yes_No(true);
  Click_Command5(ctx);
  EXPECT_EQ(Read_Legend_File(), old_bytes);
  EXPECT_EQ(ui.Messages().size(), 1u);

  // Before any path check there is no folder for the file.
  ctx.pm_base.clear();
  // Drops the message of the first failure so that the next count covers this click alone.
  ui.Clear();
  Click_Command5(ctx);
  EXPECT_EQ(ui.Messages().size(), 1u);
  EXPECT_FALSE(Write_Legend_File(ctx));
}

}  // namespace
}  // namespace vever::legend
