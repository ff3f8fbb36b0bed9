// vever check on the command line, and the check before the one-pass drawing.
#include "cli/check_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "check/check_commands.h"
#include "check/check_fixture.h"
#include "context/command_registry.h"
#include "context/context.h"

namespace vever::check {
namespace {

using testing::CleanDataSet;

struct Outcome {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs the command in-process with string streams, so a test can check the exit status and both
// outputs without starting a program.
Outcome Run_Check(const cli::Args& args) {
  std::ostringstream out, err;
  const int status = cli::Run_Check_Command(args, out, err);
  return {status, out.str(), err.str()};
}

// The new user's data set: a typo in a depth, a misnamed file and a depth that goes backwards.
void Make_Typical_Mistakes(const CleanDataSet& set) {
  // The second depth is a 1 followed by the letter O. It is read as 1, which is less than 4, but
  // only the bent number is reported, not a backward depth as well.
  set.Write("zk/ZK1.-c", {"4,qb01", "1O,qb02"});
  // Only the 3 is wrong: it lies above the 4 before it, and the last layer still ends at the
  // hole's depth of 10.
  set.Write("zk/ZK2.-c", {"4,qb01", "3,qb02", "10,qb02"});
  // One rename gives two findings: ZK2 lacks its header file, and ZK02.ZK belongs to no listed
  // hole.
  set.Rename("zk/ZK2.ZK", "zk/ZK02.ZK");
}

cli::Args Arguments(const CleanDataSet& set, std::vector<std::string> more = {}) {
  // The support folder is the one above pat, whereas the options built by the fixture name sup/pat
  // itself.
  cli::Args args = {"--profile",    set.Path("profile/pm.PM"), "--boreholes", set.Path("zk"), "--support",
                    set.Path("sup")};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(CheckCommand, TypicalMistakesGiveExactlyTheirLines) {
  CleanDataSet set;
  Make_Typical_Mistakes(set);
  const Outcome run = Run_Check(Arguments(set));
  const std::string root = set.folder.Path() + "/";
  EXPECT_EQ(run.status, 1) << run.err;
  // The whole output is compared, so the order of the findings counts too. The clean set has 7
  // files; the renamed header is no longer counted, which leaves 6.
  EXPECT_EQ(
      run.out,
      root + "profile/pm.-k:4: warning: 钻孔ZK2没有总体参数文件 ZK2.ZK，不能绘制 [missing-file]\n" + root +
          "zk/ZK1.-c:2: warning: 深度“1O”按 1 读取，下一段的顶不变 [bent-number]\n" + root +
          "zk/ZK2.-c:2: error: 层底深度 3 不大于上一段的底 4，深度倒退 [depth-order]\n" + root +
          "zk/ZK02.ZK: warning: 不属于钻孔表中的任何钻孔；钻孔ZK2没有 .ZK 文件，孔号是否写错？ [stray-file]\n"
          "检查了 6 个文件：1 个错误，3 个警告，0 个提示\n");
}

TEST(CheckCommand, CleanExampleExitsZero) {
  const std::string examples = std::string(VEVER_SOURCE_DIR) + "/examples";
  const Outcome run =
      Run_Check({"--profile", examples + "/profile/ZB1-1.PM", "--boreholes", examples + "/boreholes"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // The number of files is left open, so the examples can grow without changing this test.
  EXPECT_THAT(run.out, ::testing::StartsWith("检查了 "));
  EXPECT_THAT(run.out, ::testing::HasSubstr("0 个错误，0 个警告，0 个提示"));
}

TEST(CheckCommand, JsonHasEveryFindingAndTheSummary) {
  CleanDataSet set;
  // The depth of 3 after 4 is the one error. The quote in the lithology code makes it a code
  // without a pattern, the one warning, and also puts a character into the message that JSON must
  // escape.
  set.Write("zk/ZK1.-c", {"4,qb01", "3,qb\"02", "10,qb02"});
  const Outcome run = Run_Check(Arguments(set, {"--json"}));
  EXPECT_EQ(run.status, 1);
  // Pins the order of the keys as well: the name relative to the data set comes first, then the
  // full path.
  EXPECT_THAT(run.out,
              ::testing::HasSubstr("{\"file\": \"zk/ZK1.-c\", \"path\": \"" + set.Path("zk/ZK1.-c") +
                                   "\", \"line\": 2, \"severity\": \"error\", \"code\": \"depth-order\""));
  EXPECT_THAT(run.out, ::testing::HasSubstr("岩性代号“qb\\\"02”"));
  EXPECT_THAT(run.out, ::testing::HasSubstr(
                           "\"summary\": {\"files\": 7, \"errors\": 1, \"warnings\": 1, \"notes\": 0}}"));
}

TEST(CheckCommand, UnusableArgumentsExitTwo) {
  CleanDataSet set;
  // In turn: no arguments, no profile, a profile that does not exist, an unknown option, a
  // tolerance that is no number, and an option without its value. Status 2 keeps these apart from
  // status 1, which means the data has errors.
  for (const cli::Args& args : std::vector<cli::Args>{{},
                                                      {"--boreholes", set.Path("zk")},
                                                      {"--profile", set.Path("profile/none.PM")},
                                                      Arguments(set, {"--frobnicate"}),
                                                      Arguments(set, {"--tolerance", "half"}),
                                                      {"--profile"}}) {
    const Outcome run = Run_Check(args);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
    EXPECT_THAT(run.err, ::testing::StartsWith("vever check: "));
    // Usage errors go to the error stream only, so a caller reading the output gets no partial
    // report.
    EXPECT_TRUE(run.out.empty());
  }
  const Outcome help = Run_Check({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, ::testing::HasSubstr("--profile PM"));
}

// The window's commands on a registry with a stand-in for the one-pass drawing.
class CheckBeforeDrawing : public ::testing::Test {
 protected:
  CheckBeforeDrawing() {
    registry.Add("Command1", "draw", "", [this](context::Context&) { ++drawings; });
    Register_Check_Commands(registry);
    ctx.controls.Set_Text("txt_zppath", set.Path("profile/pm.PM"));
    ctx.controls.Set_Text("txt_zkpath", set.Path("zk"));
    ctx.sys_path_override = set.Path("sup");
  }
  void Draw() { registry.Find("Command1")->run(ctx); }

  // Members are built in this order: set must precede settings, which takes a path from it, and
  // ui, settings and host must precede ctx, which is built from them.
  CleanDataSet set;
  base::RecordingUi ui;
  base::SettingsStore settings{set.Path("settings.ini")};
  cadhost::HeadlessHost host;
  context::Context ctx{ui, settings, host};
  context::CommandRegistry registry;
  int drawings = 0;
};

TEST_F(CheckBeforeDrawing, OffByDefaultSoScriptsDrawAsBefore) {
  set.Write("zk/ZK1.-c", {"4,qb01", "3,qb02", "10,qb02"});
  EXPECT_FALSE(ctx.controls.Checked("chk_jc"));
  Draw();
  EXPECT_EQ(drawings, 1);
  // No event at all means that the faulty layer was neither listed nor asked about.
  EXPECT_TRUE(ui.Events().empty());
}

TEST_F(CheckBeforeDrawing, ErrorsAskWhetherToDrawAnyway) {
  set.Write("zk/ZK1.-c", {"4,qb01", "3,qb02", "10,qb02"});
  ctx.controls.Set_Checked("chk_jc", true);
  Draw();  // no answer: No
  EXPECT_EQ(drawings, 0);
  // The findings are shown before the question, so the user can read them before answering.
  ASSERT_EQ(ui.Events().size(), 2u);
  EXPECT_EQ(ui.Events()[0].kind, base::RecordingUi::Event::Kind::Findings);
  EXPECT_EQ(ui.Events()[1].kind, base::RecordingUi::Event::Kind::YesNo);
  EXPECT_EQ(ui.Events()[1].text, "数据检查发现 1 个错误，仍然绘图吗？");
  ASSERT_EQ(ui.Shown_Findings().size(), 1u);
  EXPECT_EQ(ui.Shown_Findings()[0].file, "zk/ZK1.-c");
  ui.Queue_Yes_No(true);
  Draw();
  // The count is 1 and not 2 because the first, declined run never reached the drawing.
  EXPECT_EQ(drawings, 1);
}

TEST_F(CheckBeforeDrawing, CleanDataDrawsWithoutAQuestion) {
  ctx.controls.Set_Checked("chk_jc", true);
  // The 4m is still read as a number and gives a warning; the findings are listed, but only errors
  // lead to the question.
  set.Write("zk/ZK1.-c", {"4m,qb01", "10,qb02"});  // a warning only
  Draw();
  EXPECT_EQ(drawings, 1);
  ASSERT_EQ(ui.Events().size(), 1u);
  EXPECT_EQ(ui.Events()[0].kind, base::RecordingUi::Event::Kind::Findings);
}

TEST_F(CheckBeforeDrawing, ButtonShowsAnEmptyListToo) {
  // The check command runs although chk_jc was never set, since that box only governs the check
  // before drawing.
  registry.Find("check")->run(ctx);
  ASSERT_EQ(ui.Events().size(), 1u);
  EXPECT_EQ(ui.Events()[0].text, "检查了 7 个文件：0 个错误，0 个警告，0 个提示");
}

}  // namespace
}  // namespace vever::check
