/*
 * Drives the run command in process and compares its exit status and both output streams with
 * exact text or telling fragments. Most tests hand an argument list to the fixture's Run, which
 * puts a private settings store in front and returns an Outcome. The rows of a table run one after
 * another in the same scratch folder, so a file written by one run is there for the next. Across
 * the tables, status 2 goes with arguments or outputs that cannot be used, 1 with a run that
 * failed on its data or under --strict, and 0 with the rest. The tests without the fixture check
 * caption keys and terminal output directly, or start the built program.
 */
#include "cli/run_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "cadhost/dxf/dxf_reader.h"
#include "cadhost/dxf/dxf_writer.h"
#include "cli/cli_ui.h"
#include "commands/command_table.h"
#include "common/temp_folder.h"
#include "context/main_window_state.h"

namespace vever::cli {
namespace {

// The status starts at -1, which no test here expects, so an Outcome that was never filled cannot
// pass for a finished run.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// GoogleTest builds a new fixture object for each test, and with it a new TempFolder. A test that
// wants particular start-up values has to write tbrxpath.ini there before it calls Run.
class RunCommandTest : public ::testing::Test {
 protected:
  // In-process, always on a settings store of the test's own.
  Outcome Run(Args args) const {
    // The store goes in front because some cases end in an option whose value is missing, such as
    // {"--set"}; words added behind it would no longer leave it last. The list is taken by value,
    // so the caller's case stays unchanged and can be run again.
    args.insert(args.begin(), {"--settings", File("tbrxpath.ini")});
    std::ostringstream out, err;
    const int status = Run_Run_Command(args, out, err);
    return {status, out.str(), err.str()};
  }
  std::string File(const std::string& name) const { return scratch_.File(name); }

  vever::testing::TempFolder scratch_{"vever-run"};
};

// The values print in the order of the --show options, Text6 before Text5, and both reflect the
// choice and the step that precede them on the line.
TEST_F(RunCommandTest, PaperChoiceThenWidthStep) {
  const Outcome run = Run({"--set", "Combox.index=1", "UpDown1.up", "--show", "Text6", "--show", "Text5"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Text6=1337\nText5=841\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(RunCommandTest, ArgumentsTakeEffectInOrder) {
  // The first two rows hold the same words in a different order: setting 5 and then stepping up
  // gives 6, while a step made first is overwritten and leaves 5. Other rows follow side effects:
  // clearing chk_zk(0) clears 8 and 14 but leaves 15 set, choosing zp_zkf(0) resets zp_zkf(1), and
  // choosing 隶书 by its text moves Combo4.index to 3.
  const struct {
    Args args;
    std::string out;
  } cases[] = {
      {{"--set", "Text2(0)=5", "UpDown2.up", "--show", "Text2(0)"}, "Text2(0)=6\n"},
      {{"UpDown2.up", "--set", "Text2(0)=5", "--show", "Text2(0)"}, "Text2(0)=5\n"},
      {{"UpDown2.down", "UpDown2.down", "--show", "Text2(0)"}, "Text2(0)=1\n"},
      {{"UpDown1.up", "--set", "Combox.index=5", "UpDown1.down", "--show", "Text6", "--show", "Combox.index"},
       "Text6=260\nCombox.index=5\n"},
      {{"--set", "chk_zk(0)=0", "--show", "chk_zk(14)", "--show", "chk_zk(15)", "--show", "chk_zk(8)"},
       "chk_zk(14)=0\nchk_zk(15)=1\nchk_zk(8)=0\n"},
      {{"--set", "Check2(3)=0", "--set", "Check2(3)=1", "--show", "Check2(0)"}, "Check2(0)=1\n"},
      {{"--set", "zp_zkf(1)=1", "zp_zkf(0)", "--show", "zp_zkf(1)", "--show", "zp_zkf(0)"},
       "zp_zkf(1)=0\nzp_zkf(0)=1\n"},
      {{"--set", "Combo4=隶书", "--show", "Combo4", "--show", "Combo4.index", "--show", "Combo2.index"},
       "Combo4=隶书\nCombo4.index=3\nCombo2.index=-1\n"},
      {{"Command12", "Command14", "Command15", "--show", "Command12", "--show", "Label4"},
       "Command12=关  于\nLabel4=高\n"},
  };
  for (const auto& c : cases) {
    // EXPECT failures do not stop the loop, so the trace is what tells which row a failure belongs
    // to.
    SCOPED_TRACE(c.out);
    const Outcome run = Run(c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
}

TEST_F(RunCommandTest, StartUpValuesComeFromTheSettingsStoreAndPathOptionsOverrideThem) {
  {
    // The inner block closes the stream, which flushes the store to disk before the run below
    // reads it.
    std::ofstream store(File("tbrxpath.ini"));
    store << "[pmpath]\npmpath1=/data/mlq\npmName=ZB1-1.PM\nZkpath1=/data/zk\n[YXMX]\ngchname=某水库\n";
  }
  Outcome run =
      Run({"--show", "txt_zppath", "--show", "txt_zkpath", "--show", "Text7(0)", "--show", "Text7(4)"});
  // The profile path is joined from two entries: pmpath1 /data/mlq and pmName ZB1-1.PM give
  // /data/mlq/ZB1-1.PM. The store written above holds no 地-01, so Text7(4) shows a default.
  EXPECT_EQ(run.out, "txt_zppath=/data/mlq/ZB1-1.PM\ntxt_zkpath=/data/zk\nText7(0)=某水库\nText7(4)=地-01\n");
  // The data set of the run counts from the first command on, wherever it is given.
  run = Run({"Command12", "--profile", "/p/A.PM", "--boreholes", "/p/zk", "--show", "txt_zppath", "--show",
             "txt_zkpath"});
  // The store from the first run is still in place, so these paths show that the options win over
  // /data/mlq and /data/zk. They also stand behind Command12 on the line and still count.
  EXPECT_EQ(run.out, "txt_zppath=/p/A.PM\ntxt_zkpath=/p/zk\n");
}

TEST_F(RunCommandTest, UnusableArgumentsAreUsageErrorsThatNameTheCulprit) {
  // Some rows name a real control used in a way its kind does not allow: Label4 can be shown but
  // not set, and Text5 has no index. The thread counts 0 and 65 lie outside the accepted range on
  // either side. The row with UpDown1.up puts a good step before the bad argument, and the run
  // still ends as a usage error.
  const struct {
    Args args;
    std::string named;
  } cases[] = {
      {{"Command99"}, "Command99"},
      {{"--set", "Text99=1"}, "Text99"},
      {{"--set", "Check4=yes"}, "Check4"},
      {{"--set", "Option2(0)=0"}, "Option2(0)"},
      {{"--set", "Label4=x"}, "Label4"},
      {{"--set", "Text5"}, "Text5"},
      {{"--set", "Combox.index=one"}, "Combox.index"},
      {{"--set", "Check4.index=0"}, "Check4"},
      {{"UpDown1.up", "--set", "Combo6.index=2"}, "Combo6"},
      {{"--show", "Text99"}, "Text99"},
      {{"--show", "Text5.index"}, "Text5"},
      {{"--pick", "3"}, "--pick"},
      {{"--pick", "1,y"}, "--pick"},
      {{"--set"}, "--set"},
      {{"--frobnicate"}, "--frobnicate"},
      {{"--yes=1"}, "--yes"},
      {{"--controls=all"}, "--controls"},
      {{"--out", ""}, "--out"},
      {{"--support", "/no/such/vever/library"}, "/no/such/vever/library"},
      {{"--in", "/no/such/drawing.dxf"}, "/no/such/drawing.dxf"},
      {{"--plot-style", "colour"}, "--plot-style"},
      {{"--threads", "0"}, "--threads"},
      {{"--threads", "many"}, "--threads"},
      {{"--threads", "65"}, "--threads"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    const Outcome run = Run(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Only the culprit's name is required, so the wording of a message can change without touching
    // the table. The whole error text is printed when the name is not found.
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  }
}

TEST_F(RunCommandTest, ControlsByTheirCaption) {
  // A caption is matched loosely: 写rqd is typed in small letters, and a colon or semicolon at the
  // end may be present or not. The part before a slash is a tab, which settles captions found on
  // several tabs: 静力触探 alone fits two controls, but 常规选项/静力触探 is Check1(3).
  const struct {
    Args args;
    std::string out;
  } cases[] = {
      {{"--set", "钻孔位置=0", "--show", "Check1(1)"}, "Check1(1)=0\n"},
      // A box goes by the label beside it, with or without the colon, in either width.
      {{"--set", "工程名称=某水库", "--show", "Text7(0)"}, "Text7(0)=某水库\n"},
      {{"--set", "剖面数据文件：=/p/A.PM", "--show", "txt_zppath"}, "txt_zppath=/p/A.PM\n"},
      {{"--set", "剖面数据文件:=/p/A.PM", "--show", "txt_zppath"}, "txt_zppath=/p/A.PM\n"},
      {{"--set", "剖面数据文件=/p/A.PM", "--show", "txt_zppath"}, "txt_zppath=/p/A.PM\n"},
      {{"--set", "字高=12", "--show", "Text10(0)"}, "Text10(0)=12\n"},
      {{"--set", "写rqd=1", "--show", "chk_zk(14)"}, "chk_zk(14)=1\n"},
      {{"--set", "常规选项/静力触探=1", "--show", "Check1(3)", "--show", "chk_zk(15)"},
       "Check1(3)=1\nchk_zk(15)=1\n"},
      {{"--set", "其它/比例;=5000", "--show", "Text12(0)"}, "Text12(0)=5000\n"},
      {{"--set", "书写地层代号/主体字=R", "--show", "WriteDc.Combo3"}, "WriteDc.Combo3=R\n"},
      {{"--set", "幅面选择.index=1", "UpDown1.up", "--show", "Text6"}, "Text6=1337\n"},
      // --show prints the control as it was asked for; a label's caption names its box.
      {{"--set", "Text5=500", "--show", "高", "--show", "幅面选择.index"}, "高=500\n幅面选择.index=-1\n"},
      {{"--show", "Label4"}, "Label4=高\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    const Outcome run = Run(c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
}

TEST_F(RunCommandTest, CaptionsThatNameNoneOrSeveralControlsAreRefused) {
  // A caption that fits several controls is refused, not settled by taking the first, and the
  // error lists each candidate as NAME (TAB) so the user can pick one. A caption that exists, but
  // not on the tab given, counts as unknown, as in 图框/静力触探.
  const struct {
    Args args;
    std::vector<std::string> named;
  } cases[] = {
      {{"--set", "静力触探=1"}, {"Check1(3) (常规选项)", "chk_zk(15) (钻孔绘制)", "TAB/CAPTION"}},
      {{"--show", "X"}, {"Text8 (图框)", "Text3 (图例)"}},
      {{"--set", "不存在=1"}, {"'不存在'"}},
      {{"--set", "图框/静力触探=1"}, {"'图框/静力触探'"}},
      {{"--show", "不存在.index"}, {"--show", "'不存在'"}},
  };
  for (const auto& c : cases) {
    // The first entry labels the row, so each row needs at least one text: front() on an empty
    // vector is undefined.
    SCOPED_TRACE(c.named.front());
    const Outcome run = Run(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    for (const std::string& named : c.named) EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
  }
  // Two on one tab: only their names tell them apart.
  const Outcome run = Run({"--set", "工程地质说明=1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("Check1(5) (常规选项), Check2(2) (常规选项)"), std::string::npos) << run.err;
  // Both candidates sit on 常规选项, so writing the tab in front would match the same two again. The
  // hint must therefore be absent here, while the 静力触探 row above requires it.
  EXPECT_EQ(run.err.find("TAB/CAPTION"), std::string::npos) << run.err;
}

// Spaces go wherever they stand, including the ideographic one, U+3000. A colon or semicolon at
// the end goes in either width, and Latin letters become small. A single & marks an access key and
// is dropped, while && stands for one real &, so A&&B becomes a&b. A caption that is only a colon
// leaves an empty key.
TEST(CaptionKey, ReadsACaptionAsTheUserDoes) {
  const struct {
    std::string caption, key;
  } cases[] = {
      {" 字  高： ", "字高"},
      {"存\u3000盘", "存盘"},
      {"左下角X;", "左下角x"},
      {"比例；", "比例"},
      {"&File:", "file"},
      {"A&&B", "a&b"},
      {"：", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(context::Caption_Key(c.caption), c.key) << c.caption;
}

// The words of each line of --controls, by their first word.
std::map<std::string, std::vector<std::string>> Listed_Controls(const std::string& out) {
  std::map<std::string, std::vector<std::string>> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    // Words split at white space, so a caption or value with spaces in it takes up several
    // elements: the value "A3 297 420" of Combox becomes three.
    std::vector<std::string> row{std::istream_iterator<std::string>(words), {}};
    // Blank lines are skipped because front() needs an element. A first word that occurs twice
    // keeps only its last row, which makes the map smaller than the listing.
    if (!row.empty()) lines[row.front()] = row;
  }
  return lines;
}

TEST_F(RunCommandTest, ControlsListsEveryControlWithTabKindCaptionAndStartValue) {
  // The stream is a temporary that closes at the end of this statement, so the store is complete
  // before the run starts.
  std::ofstream(File("tbrxpath.ini")) << "[pmpath]\npmpath1=/data/mlq\npmName=ZB1-1.PM\n";
  const Outcome run = Run({"--controls"});
  EXPECT_EQ(run.status, 0) << run.err;
  const auto listed = Listed_Controls(run.out);
  using Row = std::vector<std::string>;
  // The heading line is parsed like the others and ends up under its own first word, "control".
  EXPECT_EQ(listed.at("control"), (Row{"control", "tab", "kind", "caption", "default"}));
  EXPECT_EQ(listed.at("Check1(3)"), (Row{"Check1(3)", "常规选项", "check", "静力触探", "0"}));
  EXPECT_EQ(listed.at("txt_zppath"),
            (Row{"txt_zppath", "文件选择", "text", "剖面数据文件：", "/data/mlq/ZB1-1.PM"}));
  EXPECT_EQ(listed.at("Combox"), (Row{"Combox", "图框", "combo", "幅面选择", "A3", "297", "420"}));
  EXPECT_EQ(listed.at("WriteDc.Combo3"), (Row{"WriteDc.Combo3", "书写地层代号", "combo", "主体字：", "Q"}));
  // A control without a tab or caption shows "-" in that column, which keeps the later columns in
  // their places when a line is split into words.
  EXPECT_EQ(listed.at("zptab(0)"), (Row{"zptab(0)", "-", "tabs", "-", "index", "0"}));
  const context::ControlState controls = context::Build_Default_Controls();
  // The extra one is the heading. The expected names come from the control table itself, so a
  // control added there must also appear in the listing, and one listed twice or left out makes
  // the count differ.
  EXPECT_EQ(listed.size(), controls.Names().size() + 1);
  for (const std::string& name : controls.Names()) EXPECT_TRUE(listed.contains(name)) << name;
}

TEST_F(RunCommandTest, OpensADrawingAndWritesItBack) {
  cadhost::Application app;
  cadhost::Document& doc = app.Documents().Add("acad.dwt");
  doc.ModelSpace().AddText("剖面", {10, 20}, 3.5);
  // ASSERT, not EXPECT: without an input file the run and each check after it would fail for a
  // reason that has nothing to do with them.
  ASSERT_TRUE(cadhost::Save_Dxf(doc.Data(), File("in.dxf")));

  const Outcome run =
      Run({"--in", File("in.dxf"), "Command12", "--out", File("out.dxf"), "--svg", File("out.svg")});
  ASSERT_EQ(run.status, 0) << run.err;
  const cadhost::DxfReadResult read = cadhost::Read_Dxf_File(File("out.dxf"));
  ASSERT_TRUE(read.drawing) << read.error;
  // Exactly one entity proves that the text went through reading and writing, and that Command12
  // in between added nothing to the drawing.
  ASSERT_EQ(read.drawing->model_space.size(), 1u);
  // get_if gives a null pointer when the entity came back as another type, so the check below has
  // to stop the test before the pointer is used.
  const auto* text = std::get_if<cadhost::Text>(&read.drawing->model_space[0]);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "剖面");
  EXPECT_GT(std::filesystem::file_size(File("out.svg")), 0u);
}

TEST_F(RunCommandTest, PlotStyleColoursTheExportsOnly) {
  cadhost::Application app;
  cadhost::Document& doc = app.Documents().Add("acad.dwt");
  doc.ModelSpace().AddLightWeightPolyline({0, 0, 40, 0}).SetWidth(0, 1, 1);
  // Colour index 2 is yellow, which an SVG writes as #ffff00; the check in the loop looks for that
  // string.
  std::get<cadhost::LwPolyline>(doc.Data().model_space[0]).props.color = 2;
  ASSERT_TRUE(cadhost::Save_Dxf(doc.Data(), File("in.dxf")));
  for (const char* style : {"as-drawn", "print"}) {
    const std::string svg = File(std::string(style) + ".svg");
    const Outcome run =
        Run({"--in", File("in.dxf"), "--plot-style", style, "--svg", svg, "--out", File("out.dxf")});
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two conditions in one comparison: for as-drawn the yellow must be found, for print it must
    // not.
    EXPECT_EQ(text.find("#ffff00") != std::string::npos, std::string(style) == "as-drawn") << style;
    const cadhost::DxfReadResult read = cadhost::Read_Dxf_File(File("out.dxf"));
    ASSERT_TRUE(read.drawing);
    // Checked for both styles, since --out and --svg come from the same run: a print style that
    // recoloured the drawing itself would show up here as another index.
    EXPECT_EQ(cadhost::Props_Of(read.drawing->model_space[0]).color, 2) << "the drawing keeps its colours";
  }
}

TEST_F(RunCommandTest, SavingADrawingOfAnotherProgramNamesWhatItLeavesOut) {
  // A line and three entities of types this program reads but does not keep.
  std::ofstream(File("other.dxf")) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n5\n21\n5\n"
                                      "0\nSPLINE\n8\n0\n0\nELLIPSE\n8\n0\n0\nSPLINE\n8\n0\n"
                                      "0\nENDSEC\n0\nEOF\n";
  const Outcome run = Run({"--in", File("other.dxf"), "--out", File("out.dxf")});
  // Leaving entities out is reported but does not fail the run: the output is still written and
  // the status stays 0.
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("out.dxf"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("3 entities"), std::string::npos) << run.err;
  // The counts are per type and in order of name, not of appearance: the file has SPLINE, ELLIPSE,
  // SPLINE and the report says 1 ELLIPSE, 2 SPLINE. The LINE is kept and so is not among the 3.
  EXPECT_NE(run.err.find("1 ELLIPSE, 2 SPLINE"), std::string::npos) << run.err;
}

TEST_F(RunCommandTest, OutputsThatCannotBeWritten) {
  cadhost::Application app;
  ASSERT_TRUE(cadhost::Save_Dxf(app.Documents().Add("acad.dwt").Data(), File("in.dxf")));
  // The last two rows have a drawing to write but name a folder that does not exist; the run does
  // not create it and reports the file instead.
  const struct {
    Args args;
    std::string named;
  } cases[] = {
      {{"Command12", "--out", File("none.dxf")}, "none.dxf"},  // no drawing was ever opened
      {{"--in", File("in.dxf"), "--out", File("no/such/folder/out.dxf")}, "out.dxf"},
      {{"--in", File("in.dxf"), "--png", File("no/such/folder/out.png")}, "out.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    const Outcome run = Run(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  }
  // A failed --out must not leave an empty file behind that looks like a drawing.
  EXPECT_FALSE(std::filesystem::exists(File("none.dxf")));
}

TEST_F(RunCommandTest, MessagesAlwaysAndDiagnosticsOnlyWhenVerbose) {
  Outcome run = Run({"axes", "--profile", File("missing.PM")});
  // A message box alone does not fail a run; the --strict test below covers the case where it
  // does.
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.err.starts_with("message: ")) << run.err;
  EXPECT_TRUE(run.err.ends_with(" [提示]\n")) << run.err;

  // The folder has to exist, because a missing --support folder is a usage error. Being empty, it
  // passes that check and then lacks the files looked up under tq/, which gives the run something
  // to diagnose.
  std::filesystem::create_directories(File("empty-library"));
  const Args drawing = {"--support", File("empty-library"), "--profile",
                        vever::testing::Copy_Examples(scratch_) + "/profile/ZB1-1.PM", "axes"};
  run = Run(drawing);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // A copy of the same arguments, so --verbose is the only difference between the silent run and
  // the one that prints diagnostics.
  Args verbose = drawing;
  verbose.push_back("--verbose");
  run = Run(verbose);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.err.starts_with("diagnostic: ")) << run.err;
  EXPECT_NE(run.err.find("empty-library/tq/"), std::string::npos) << run.err;
}

// A profile the run cannot use: the message names the .PM, the run fails, and the drawing an
// earlier run wrote stays whole.
TEST_F(RunCommandTest, AProfileThatCannotBeReadWritesNoOutputAndSaysSo) {
  const std::string examples = vever::testing::Copy_Examples(scratch_);
  const std::string pm = examples + "/profile/ZB1-1.PM";
  // Binary mode keeps the line endings as they are in the file; with_scale relies on getting them
  // back unchanged.
  std::ifstream in(pm, std::ios::binary);
  const std::string valid((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string random(3000, '\0');
  unsigned state = 12345;
  // A fixed seed makes the same 3000 bytes in every run, so a failure can be repeated. The
  // unsigned product wraps around at 32 bits, which is well defined, and each byte is taken from
  // bits 16 to 23 because the low bits of such a generator repeat quickly. The first state is
  // 3554416254, which gives the byte 0xDC.
  for (char& c : random) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
  const auto with_scale = [&](const std::string& scale) {
    std::vector<std::string> lines;
    std::istringstream text(valid);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    lines.at(6) = scale + "\r";
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
  };
  // The random row expects only the start of the message, since the rest depends on the bytes. The
  // others separate two refusals: 0 is a number but not positive, while nan and inf are turned
  // down as not being numbers, although C's strtod would accept both.
  const struct {
    const char* name;
    std::string bytes;
    std::string says;
  } cases[] = {
      {"random bytes", random, "第 7 行：水平比例"},
      {"scale 0", with_scale("0"), "第 7 行：水平比例“0”不是正数"},
      {"scale nan", with_scale("nan"), "第 7 行：水平比例“nan”不是数字"},
      {"scale inf", with_scale("inf"), "第 7 行：水平比例“inf”不是数字"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, so every row proves by itself that the earlier drawing survives.
    vever::testing::Write_Lines(File("out.dxf"), {"an earlier drawing"});
    { std::ofstream(pm, std::ios::binary) << c.bytes; }
    const Outcome run = Run({"--profile", pm, "--boreholes", examples + "/boreholes", "draw", "--out",
                             File("out.dxf"), "--png", File("out.png")});
    // Status 1, not 2: the arguments are usable and it is the data that fails.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("message: 文件 " + pm + " " + c.says), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("no output is written"), std::string::npos) << run.err;
    EXPECT_EQ(scratch_.Read("out.dxf"), "an earlier drawing\r\n");
    EXPECT_FALSE(std::filesystem::exists(File("out.png")));
  }
}

TEST_F(RunCommandTest, StrictFailsARunThatShowedAMessageOrFailedAStep) {
  // The first two rows run the same command on the same missing profile; --strict alone turns the
  // status from 0 to 1 and adds the count of messages.
  const struct {
    Args args;
    int status;
    const char* says;
  } cases[] = {
      {{"--strict", "axes", "--profile", File("missing.PM")}, 1, "1 message box(es) shown"},
      {{"axes", "--profile", File("missing.PM")}, 0, "message: "},
      {{"--strict", "--show", "Text6"}, 0, ""},
      {{"--strict=1"}, 2, "--strict takes no value"},
  };
  for (const auto& c : cases) {
    const Outcome run = Run(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    // An empty text is found at position 0 of any string, so the row with "" passes this check
    // whatever is printed and rests on its status alone.
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

TEST(TerminalText, EscapesTheControlCharactersOfData) {
  // Control characters are printed as escapes, so text from a data file cannot steer the terminal.
  // The literal with \x07 is split because a hex escape takes in every hex digit after it, and the
  // b would become part of it. C2 85 is the control character U+0085 and is escaped, while C2 A0
  // lies just past that range and stays. The string with a zero byte needs its length given, or it
  // would end at the z.
  const struct {
    std::string text;
    std::string printed;
  } cases[] = {
      {"孔号 ZK1.1", "孔号 ZK1.1"},
      {"a\x1b]0;title\x07"
       "b",
       "a\\x1B]0;title\\x07b"},
      {"x\ty", "x\\x09y"},
      {"d\x7F", "d\\x7F"},
      {"n\xC2\x85", "n\\u0085"},
      {"°C\xC2\xA0", "°C\xC2\xA0"},  // U+00B0 and the no-break space are text
      {std::string("z\0", 2), "z\\x00"},
      {"one\r\ntwo", "one two"},
  };
  for (const auto& c : cases) EXPECT_EQ(Terminal_Text(c.text), c.printed) << c.printed;
  std::ostringstream err;
  CliUi ui(err);
  // The same escaping applies on the way through Show_Message; ESC [2J would otherwise clear the
  // screen. An empty title leaves out the bracketed part at the end.
  ui.Show_Message("孔号“\x1b[2J”", base::MessageIcon::None, "");
  EXPECT_EQ(err.str(), "message: 孔号“\\x1B[2J”\n");
  EXPECT_EQ(ui.Messages_Shown(), 1);
}

TEST_F(RunCommandTest, HelpDocumentsEveryOptionAndCommand) {
  const Outcome run = Run({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* option : {"--profile",
                             "--boreholes",
                             "--set CONTROL=VALUE",
                             "--set CONTROL.index=N",
                             "--pick X,Y",
                             "--pick cancel",
                             "--answer",
                             "--yes",
                             "--no",
                             "--in",
                             "--plot-style",
                             "--out",
                             "--png",
                             "--svg",
                             "--pdf",
                             "--settings",
                             "--support",
                             "--show CONTROL",
                             "--show CONTROL.index",
                             "--controls",
                             "TAB/CAPTION",
                             "--threads N",
                             "--verbose",
                             "--strict",
                             "--help"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  context::CommandRegistry registry;
  // The help is compared with the registered commands, not with a list kept here, so a new command
  // without a help line fails this test.
  commands::Register_All_Commands(registry);
  for (const auto& command : registry.All()) {
    SCOPED_TRACE(command.control);
    // The spaces around the name keep it from matching as the beginning of a longer control name.
    const auto line = run.out.find("  " + command.control + " ");
    ASSERT_NE(line, std::string::npos);
    // Cuts out the one line of this command, so its alias and summary cannot be found in another
    // command's line. On a last line without a line feed, substr simply stops at the end of the
    // text.
    const std::string text = run.out.substr(line, run.out.find('\n', line) - line);
    if (!command.alias.empty()) {
      EXPECT_NE(text.find(" " + command.alias + " "), std::string::npos);
    }
    EXPECT_NE(text.find(command.summary), std::string::npos);
  }
}

TEST(CliUi, MessagesAreOneLineAndQuestionsTakeScriptedAnswers) {
  std::ostringstream err;
  CliUi ui(err);
  ui.Show_Message("剖面数据文件不存在", base::MessageIcon::Information, "提示");
  // Each line break becomes one space, the last one too, which is why the expected line ends in a
  // space before its line feed.
  ui.Show_Message("第一行\r\n第二行\n", base::MessageIcon::None, "");
  EXPECT_EQ(err.str(), "message: 剖面数据文件不存在 [提示]\nmessage: 第一行 第二行 \n");

  // A queued answer serves one question. The first call takes the 2, the second finds the queue
  // empty and falls back to the default 3, and an empty default still counts as an answer, not as
  // cancelling.
  ui.Queue_Answer("2");
  EXPECT_EQ(ui.Ask_Input("列数", "", "3").text, "2");
  EXPECT_EQ(ui.Ask_Input("列数", "", "3").text, "3");
  EXPECT_FALSE(ui.Ask_Input("列数", "", "").cancelled);
  ui.Queue_Yes_No(true);
  EXPECT_TRUE(ui.Ask_Yes_No("覆盖?", base::MessageIcon::Question));
  // The queued yes is used up by the question before, and without one the answer is no.
  EXPECT_FALSE(ui.Ask_Yes_No("覆盖?", base::MessageIcon::Question));
}

// Repeats the first test of the fixture through the real program, so the path from the command
// line to the same result is covered too.
TEST(RunExecutable, PrintsTheShownControls) {
  const vever::testing::TempFolder scratch("vever-run-exe");
  const std::string& folder = scratch.Path();
  // VEVER_BINARY must be a string literal set by the build, as it is joined to its neighbours by
  // the preprocessor's output being concatenated. The single quotes let paths contain spaces.
  const std::string command = "'" VEVER_BINARY "' run --settings '" + folder +
                              "/s.ini' --set Combox.index=1 UpDown1.up --show Text6 --show Text5 >'" +
                              folder + "/out'";
  const int raw = std::system(command.c_str());
  std::ifstream in(folder + "/out");
  const std::string out{std::istreambuf_iterator<char>(in), {}};
  // WEXITSTATUS means something only if the child ended normally and not by a signal.
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_EQ(out, "Text6=1337\nText5=841\n");
}

}  // namespace
}  // namespace vever::cli
