/*
 * Exercises the path check, the read of a sixteen-line profile parameter file and the derivation
 * of scales, extents, origin and chainage from its lines. Most tests write a valid file with a few
 * slots changed, point the controls at it and run Check_Profile_Path before Read_Profile_File,
 * which fills ctx.pm_lines and ctx.profile. What the user would see lands in the recording ui, so
 * it is cleared before a test counts events. Slots in the tests count from 0, while messages and
 * findings count lines from 1.
 */
#include "data/profile_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data/findings.h"
#include "data_fixture.h"

namespace vever::data {
namespace {

using ::testing::ElementsAre;
using Event = base::RecordingUi::Event;

// A complete parameter file: scales 1:1000 and 1:500, elevations 120 to 20, origin (100, 50),
// length 1250 from chainage 1200.
std::vector<std::string> Valid_Pm() {
  // Tests overwrite these by index, so order and count matter: slots 6 and 7 hold the scales, 8
  // and 9 the elevations, 10 the origin, 11 the length and chainage, and 13 the value that is
  // needed only when Check1(3) is ticked.
  return {"坝址区工程地质剖面图",
          "ZB1-1剖面",
          "可研",
          "勘测设计研究院",
          "",
          "",
          "1000",
          "500",
          "120",
          "20",
          "100,50",
          "1250,1200",
          "",
          "5",
          "",
          ""};
}

class ProfileFileTest : public testing::DataTest {
 protected:
  void Write_Pm(const std::vector<std::string>& lines) { testing::Write_Gbk(Sibling(".PM"), lines); }

  // Path check and read, as a drawing command runs them.
  bool Check_And_Read() {
    // The check comes first because it takes the paths from the text boxes into ctx, and the read
    // finds its file through them.
    if (!Check_Profile_Path(ctx)) return false;
    return Read_Profile_File(ctx);
  }

  // The state a valid earlier profile left.
  context::ProfileState Load_Valid_Profile() {
    // The state is returned by value, so a test can compare it with ctx.profile after a later read
    // has failed. The expectation is non-fatal because gtest allows ASSERT only in functions that
    // return void.
    Write_Pm(Valid_Pm());
    Use_Profile();
    EXPECT_TRUE(Check_And_Read());
    ui.Clear();
    return ctx.profile;
  }
};

TEST_F(ProfileFileTest, EmptyPathAsksForOneAndKeepsThePaths) {
  ctx.pm_base = "old";
  ctx.zk_dir = "old_zk";
  ctx.controls.Set_Text("txt_zppath", "");
  ctx.controls.Set_Text("txt_zkpath", "/new");

  EXPECT_FALSE(Check_Profile_Path(ctx));

  // The message comes before the focus move. The check returns before it takes either box, so even
  // the filled "/new" leaves zk_dir as it was.
  EXPECT_THAT(ui.Events(),
              ElementsAre(Event{Event::Kind::Message, kPathEmpty, kPathTitle, base::MessageIcon::Information},
                          Event{Event::Kind::Focus, "txt_zppath", "", base::MessageIcon::None}));
  EXPECT_EQ(ctx.pm_base, "old");
  EXPECT_EQ(ctx.zk_dir, "old_zk");
}

TEST_F(ProfileFileTest, MissingFileIsReportedAfterThePathsAreTaken) {
  ctx.controls.Set_Text("txt_zppath", (folder / "nowhere.PM").string());
  ctx.controls.Set_Text("txt_zkpath", "/data/zk\\");

  EXPECT_FALSE(Check_Profile_Path(ctx));

  // Unlike an empty path, a missing file leaves the new paths in ctx. The backslash that ended the
  // typed folder is cut from zk_dir.
  EXPECT_THAT(ui.Events(), ElementsAre(Event{Event::Kind::Message, kProfileMissing, kPathTitle,
                                             base::MessageIcon::Information}));
  EXPECT_EQ(ctx.pm_base, (folder / "nowhere").string());
  EXPECT_EQ(ctx.zk_dir, "/data/zk");
}

TEST_F(ProfileFileTest, PathIsCutByThreeCharacters) {
  struct Case {
    std::string typed;
    std::string pm_base;
  } cases[] = {
      {"D:\\data\\pm1-1.PM", "D:\\data\\pm1-1"},
      {"D:\\data\\pm1-1.pm", "D:\\data\\pm1-1"},
      {"/剖面/坝址剖面.PM", "/剖面/坝址剖面"},
      {"ab", ""},
  };
  // The result is ignored since only the cut matters here. The last three characters go whatever
  // their case, and "ab", being shorter than that, gives an empty base instead of failing.
  for (const auto& c : cases) {
    ctx.controls.Set_Text("txt_zppath", c.typed);
    Check_Profile_Path(ctx);
    EXPECT_EQ(ctx.pm_base, c.pm_base) << c.typed;
  }
}

TEST_F(ProfileFileTest, FileIsFoundIgnoringCaseAndBackslashes) {
  // The file on disk is lower case, while the typed path ends in PM.PM and has backslashes for
  // separators, so both differences must be bridged by the check and again by the read.
  testing::Write_Gbk(folder / "profile" / "pm.pm", Valid_Pm());
  std::string typed = (folder / "profile" / "PM.PM").string();
  std::replace(typed.begin(), typed.end(), '/', '\\');
  Use_Profile(typed);

  EXPECT_TRUE(Check_And_Read());
  EXPECT_TRUE(ui.Events().empty());
  EXPECT_EQ(ctx.pm_lines[0], "坝址区工程地质剖面图");
  EXPECT_EQ(ctx.profile.h_scale, 1);
}

TEST_F(ProfileFileTest, ValidFileGivesTheProfileState) {
  const auto state = Load_Valid_Profile();

  EXPECT_DOUBLE_EQ(state.h_scale, 1);
  EXPECT_DOUBLE_EQ(state.v_scale, 0.5);
  EXPECT_DOUBLE_EQ(state.plot_length, 1250);
  EXPECT_DOUBLE_EQ(state.plot_height, 200);
  EXPECT_DOUBLE_EQ(state.bottom, 20);
  EXPECT_DOUBLE_EQ(state.origin_x, 100);
  EXPECT_DOUBLE_EQ(state.origin_y, 50);
  EXPECT_EQ(state.chainage_start, 1200);
  EXPECT_EQ(state.chainage_dir, 1);
  EXPECT_TRUE(state.valid);
  EXPECT_EQ(ctx.pm_lines[3], "勘测设计研究院");
}

TEST_F(ProfileFileTest, OriginFromLineTen) {
  struct Case {
    std::string line;
    double x, y;
  } cases[] = {
      {"1000,2000", 1000, 2000}, {"1000", 1000, 0}, {",2000", 0, 2000}, {"", 0, 0}, {" 12.5m , 7", 12.5, 7},
  };
  Load_Valid_Profile();
  // A missing part gives 0, not the value of the row before. Blanks around a part are skipped and
  // text after the number is dropped, so " 12.5m " reads as 12.5.
  for (const auto& c : cases) {
    ctx.pm_lines[10] = c.line;
    Derive_Profile_State(ctx.pm_lines, ctx.profile);
    EXPECT_DOUBLE_EQ(ctx.profile.origin_x, c.x) << c.line;
    EXPECT_DOUBLE_EQ(ctx.profile.origin_y, c.y) << c.line;
  }
}

TEST_F(ProfileFileTest, LengthAndChainageFromLineEleven) {
  struct Case {
    std::string line;
    double plot_length;
    int start, dir;
  } cases[] = {
      {"800", 800, 0, 0},  // no chainage: none, not the previous profile's
      {"1250,1200,1", 1250, 1200, 1},
      {"1250,300", 1250, 300, 1},
      {"1250,1200,-1", 1250, 1200, -1},
      {"1250,1200,1", 1250, 1200, 1},
      {"1250,12.5", 1250, 12, 1},
      {"1250,13.5,-1", 1250, 14, -1},
      {"1250,-2.5,-1,x", 1250, -2, 1},
      {"1250,9e99", 1250, -2, 1},  // beyond a 32-bit chainage: the start stays
  };
  Load_Valid_Profile();
  // Nonzero values to start from let the first row show that a length without a chainage clears
  // both.
  ctx.profile.chainage_start = 1200;
  ctx.profile.chainage_dir = 1;
  // The rows share one profile and must run in this order, as the last keeps the -2 set by the row
  // before it. Halves round to the even number: 12.5 gives 12, 13.5 gives 14 and -2.5 gives -2. A
  // further field after -1 makes the direction 1.
  for (const auto& c : cases) {
    ctx.pm_lines[11] = c.line;
    Derive_Profile_State(ctx.pm_lines, ctx.profile);
    EXPECT_DOUBLE_EQ(ctx.profile.plot_length, c.plot_length) << c.line;
    EXPECT_EQ(ctx.profile.chainage_start, c.start) << c.line;
    EXPECT_EQ(ctx.profile.chainage_dir, c.dir) << c.line;
  }
}

// A number every position is computed from, unusable as written: the read fails with a message
// naming the file and line, and the state of the earlier profile stays.
TEST_F(ProfileFileTest, UnusableNumbersStopTheReadNamingTheFileAndLine) {
  struct Case {
    int slot;
    std::string text;
    // The text after the file name. Messages about text that is no number or not positive quote it
    // as typed, while the range messages print the value read: 3e7 appears as 30000000.
    std::string message_end;
  } cases[] = {
      {6, "0", "第 7 行：水平比例“0”不是正数，剖面图不能绘制"},
      {6, "-500", "第 7 行：水平比例“-500”不是正数，剖面图不能绘制"},
      {7, "abc", "第 8 行：垂直比例“abc”不是数字，剖面图不能绘制"},
      {7, "nan", "第 8 行：垂直比例“nan”不是数字，剖面图不能绘制"},
      {6, "inf", "第 7 行：水平比例“inf”不是数字，剖面图不能绘制"},
      {6, " ", "第 7 行：水平比例“ ”不是数字，剖面图不能绘制"},  // blanks are no empty line, and no number
      {8, "3e7", "第 9 行：高程上限 30000000 超出范围（绝对值不大于 10000000），剖面图不能绘制"},
      {9, "-2e7", "第 10 行：高程下限 -20000000 超出范围（绝对值不大于 10000000），剖面图不能绘制"},
      {11, "1e308,0", "第 12 行：剖面长度 1E+308 超出范围（绝对值不大于 10000000），剖面图不能绘制"},
  };
  for (const Case& c : cases) {
    // Each row needs a fresh load, because the failed read of the row before left the profile
    // marked invalid.
    const auto before = Load_Valid_Profile();
    auto lines = Valid_Pm();
    lines[c.slot] = c.text;
    Write_Pm(lines);

    EXPECT_FALSE(Read_Profile_File(ctx)) << c.text;

    EXPECT_THAT(ui.Messages(), ElementsAre("文件 " + Sibling_File(ctx, ".PM") + " " + c.message_end))
        << c.text;
    // The old numbers stay but the flag drops, so code that uses the profile has to look at valid
    // and not at the numbers.
    EXPECT_FALSE(ctx.profile.valid);
    EXPECT_EQ(ctx.profile.h_scale, before.h_scale) << c.text;
    EXPECT_EQ(ctx.profile.plot_length, before.plot_length) << c.text;
  }
}

// What the lines hold besides the numbers positions come from is taken as before.
TEST_F(ProfileFileTest, LenientFieldsAreStillTakenLeniently) {
  auto lines = Valid_Pm();
  lines[7] = "500m";
  lines[10] = "7,8";
  lines[11] = "600,40,-1";
  Write_Pm(lines);
  Use_Profile();

  EXPECT_TRUE(Check_And_Read());

  // "500m" counts as 500 and shows the user nothing, whereas text with no leading number, such as
  // "abc", stops the read.
  EXPECT_TRUE(ui.Events().empty());
  EXPECT_DOUBLE_EQ(ctx.profile.v_scale, 0.5);
  EXPECT_DOUBLE_EQ(ctx.profile.origin_x, 7);
  EXPECT_DOUBLE_EQ(ctx.profile.origin_y, 8);
  EXPECT_EQ(ctx.profile.chainage_start, 40);
  EXPECT_EQ(ctx.profile.chainage_dir, -1);
}

TEST_F(ProfileFileTest, ChecksStopAtTheFirstMissingParameter) {
  struct Case {
    // Slots blanked in this row. With several blank, only the first failed check is reported:
    // scales, then elevations, then length, so {8, 11} names the elevation alone.
    std::vector<int> empty_lines;
    bool cpt;
    const char* message;  // nullptr: the file passes
  } cases[] = {
      {{7}, false, kScaleMissing},         {{6}, false, kScaleMissing},
      {{6, 9, 11}, false, kScaleMissing},  {{9}, false, kElevationMissing},
      {{8, 11}, false, kElevationMissing}, {{11}, true, kLengthMissing},
      {{13}, true, kCptScaleMissing},      {{13}, false, nullptr},
      {{10, 12, 14, 15}, true, nullptr},
  };
  for (const auto& c : cases) {
    const auto before = Load_Valid_Profile();
    auto lines = Valid_Pm();
    lines[1] = "新的图名";
    lines[8] = "150";
    for (int n : c.empty_lines) lines[n].clear();
    Write_Pm(lines);
    ctx.controls.Set_Checked("Check1(3)", c.cpt);

    const bool passed = Read_Profile_File(ctx);

    const std::string context = "empty line " + std::to_string(c.empty_lines.front());
    // The lines are replaced even when the read then fails; only the derived state is held back.
    EXPECT_EQ(ctx.pm_lines[1], "新的图名") << context;
    if (c.message) {
      EXPECT_FALSE(passed) << context;
      EXPECT_THAT(ui.Messages(), ElementsAre(c.message)) << context;
      EXPECT_EQ(ctx.profile.plot_height, before.plot_height) << context;
      EXPECT_FALSE(ctx.profile.valid) << context;
    } else {
      EXPECT_TRUE(passed) << context;
      EXPECT_TRUE(ui.Messages().empty()) << context;
      // The raised upper elevation shows that the state was derived anew: (150 - 20) / 0.5 = 260.
      EXPECT_DOUBLE_EQ(ctx.profile.plot_height, 260) << context;
    }
    ctx.controls.Set_Checked("Check1(3)", false);
  }
}

TEST_F(ProfileFileTest, ShortFileNeverUsesTheLinesOfAnotherProfile) {
  Load_Valid_Profile();
  const auto before = ctx.profile;
  auto lines = Valid_Pm();
  // A text in the last slot makes it visible whether the short file that follows clears it.
  lines[15] = "第十六行";
  Write_Pm(lines);
  ASSERT_TRUE(Read_Profile_File(ctx));
  ui.Clear();

  Write_Pm({"短文件", "", "", "", "", "", "2000", "1000", "90", "10"});

  EXPECT_FALSE(Read_Profile_File(ctx));
  EXPECT_THAT(ui.Messages(), ElementsAre(kLengthMissing));
  EXPECT_EQ(ctx.pm_lines[0], "短文件");
  // Slot 11 held "1250,1200" from the earlier profile. Were it left in place, the length check
  // would pass and the short file would be drawn with a foreign length.
  for (int i = 10; i <= 14; ++i) EXPECT_EQ(ctx.pm_lines[i], "") << i;
  EXPECT_EQ(ctx.pm_lines[15], "第十六行");  // only a 16th line rewrites the last slot
  // Still 1 and not 2000 / 1000 = 2, since nothing is derived once a check has failed.
  EXPECT_EQ(ctx.profile.h_scale, before.h_scale);
}

TEST_F(ProfileFileTest, LinesBeyondTheSixteenthAreIgnored) {
  std::vector<std::string> lines = Valid_Pm();
  for (int i = 16; i < 20; ++i) lines.push_back("extra" + std::to_string(i));
  lines[15] = "sixteenth";
  Write_Pm(lines);
  Use_Profile();

  EXPECT_TRUE(Check_And_Read());
  EXPECT_EQ(ctx.pm_lines[15], "sixteenth");
  EXPECT_EQ(ctx.pm_lines[0], lines[0]);
}

TEST_F(ProfileFileTest, FileGoneBeforeTheReadIsNamed) {
  const auto before = Load_Valid_Profile();
  std::filesystem::remove(Sibling(".PM"));

  EXPECT_FALSE(Read_Profile_File(ctx));
  EXPECT_THAT(ui.Messages(), ElementsAre("文件 " + Sibling_File(ctx, ".PM") + "：不能读取：文件不存在"));
  // The failed read empties the old lines, yet the derived numbers of the earlier profile remain.
  EXPECT_EQ(ctx.pm_lines[0], "");
  EXPECT_EQ(ctx.profile.plot_length, before.plot_length);
}

TEST_F(ProfileFileTest, SiblingFilesAreMatchedIgnoringCase) {
  Set_Paths();
  testing::Write_Gbk(folder / "profile" / "PM.-K", {"ZK1"});

  // A file that exists comes back under its name on disk; with no match the name is the base path
  // plus the suffix as given.
  EXPECT_EQ(Sibling_File(ctx, ".-k"), (folder / "profile" / "PM.-K").string());
  EXPECT_EQ(Sibling_File(ctx, ".-d0"), (folder / "profile" / "pm.-d0").string());
}

using testing::Line_Codes;
using testing::LineCode;

// The last line gets a terminator too, and the parser must not count an empty seventeenth line
// after it. No GBK encoding is done here, unlike in Write_Pm.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

TEST(PmParser, FindingsOfTheNumberFields) {
  struct Case {
    int slot;
    std::string text;
    std::vector<LineCode> findings;
  } cases[] = {
      {0, "标题", {}},
      {6, "1000m", {{7, kBentNumber}}},
      {7, "abc", {{8, kNotNumber}}},
      {8, "", {{9, kEmptyField}}},
      {10, "1000", {{11, kEmptyField}}},  // no y: read as 0
      {10, "x,7", {{11, kNotNumber}}},
      {11, "1250m,12.5k,-1", {{12, kBentNumber}, {12, kBentNumber}}},
      {11, ",300", {{12, kEmptyField}}},
  };
  for (const auto& c : cases) {
    auto lines = Valid_Pm();
    lines[c.slot] = c.text;
    const auto file = Parse_Pm_File(Crlf(lines), "p.PM");
    EXPECT_EQ(file.lines, lines);
    EXPECT_EQ(Line_Codes(file.findings), c.findings) << c.slot << " " << c.text;
  }
  const auto short_file = Parse_Pm_File("a\r\nb", "p.PM");
  EXPECT_EQ(Line_Codes(short_file.findings),
            (std::vector<LineCode>{
                {7, kEmptyField}, {8, kEmptyField}, {9, kEmptyField}, {10, kEmptyField}, {12, kEmptyField}}));
  EXPECT_EQ(short_file.findings[0].severity, base::Severity::Error);
}

TEST_F(ProfileFileTest, ReadPassesTheFindingsOnWithoutChangingWhatItShows) {
  auto lines = Valid_Pm();
  lines[7] = "500m";
  Write_Pm(lines);
  Use_Profile();
  ASSERT_TRUE(Check_Profile_Path(ctx));
  base::Findings findings;

  EXPECT_TRUE(Read_Profile_File(ctx, &findings));

  // A bent number goes only to the findings; the user sees no message for it.
  EXPECT_TRUE(ui.Events().empty());
  EXPECT_DOUBLE_EQ(ctx.profile.v_scale, 0.5);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].file, Sibling_File(ctx, ".PM"));
  EXPECT_EQ(findings[0].line, 8);
  EXPECT_EQ(findings[0].message, "垂直比例“500m”按 500 读取");

  std::filesystem::remove(Sibling(".PM"));
  findings.clear();
  EXPECT_FALSE(Read_Profile_File(ctx, &findings));
  EXPECT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(Line_Codes(findings), (std::vector<LineCode>{{0, kUnreadable}}));
}

}  // namespace
}  // namespace vever::data
