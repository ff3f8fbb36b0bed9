/*
 * Exercises the export of a picked polyline to a terrain file named after the profile. The fixture
 * writes a profile first; the command then reads its scales and origin, asks for an entity,
 * converts each vertex to a distance and elevation line, asks for the extension and writes the
 * file. Tests script the picks and answers beforehand and afterwards look at the file bytes, the
 * prompts and the recorded dialogs. The command must leave no selection set behind, however it
 * ends.
 */
#include "tools/terrain_export.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/resource.h>

#include "base/atomic_file.h"
#include "context/main_window_state.h"
#include "data/profile_file.h"
#include "tools_fixture.h"

namespace vever::tools {
namespace {

using testing::Anchor;
using ::testing::ElementsAre;
using testing::Points;
using testing::ToolsFixture;
using testing::Write_Lines;

class TerrainExportTest : public ToolsFixture {
 protected:
  void SetUp() override {
    // Must come first: it builds the controls, and Write_Profile stores the profile path in one of
    // them.
    ToolsFixture::SetUp();
    // h_scale 1, v_scale 0.5, bottom 80, origin (100, 50)
    base_ = Write_Profile("1000", "500", "80", "100,50", "300");
  }

  // Takes the vertices as one flat list of x, y pairs.
  std::string Add_Line(const std::vector<double>& xy) {
    return ctx.session.model_space.AddLightWeightPolyline(xy).Handle();
  }

  // The marker lets a test tell an absent file from one that exists but is empty, which the export
  // can also produce.
  std::string File(const std::string& extension) const {
    return base::Read_File_Bytes(base_ + extension).value_or("<missing>");
  }

  std::vector<base::RecordingUi::Event> Inputs() const {
    std::vector<base::RecordingUi::Event> inputs;
    for (const auto& e : ui.Events()) {
      if (e.kind == base::RecordingUi::Event::Kind::Input) inputs.push_back(e);
    }
    return inputs;
  }

  // Profile path without its extension; terrain names are formed by appending ".-d0" and the like.
  std::string base_;
};

TEST_F(TerrainExportTest, PickedPolylineBecomesTheFirstFreeTerrainFile) {
  Add_Line({100, 50, 150, 60, 300, 70});
  picks.Queue_Point({125, 55});
  Run("export-terrain");
  // Distance is (x - origin x) * h_scale and elevation is bottom + (y - origin y) * v_scale. For
  // (150, 60) that gives 50 * 1 = 50 and 80 + 10 * 0.5 = 85.
  EXPECT_EQ(File(".-d0"), "0,80\r\n50,85\r\n200,90\r\n");
  const auto inputs = Inputs();
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(inputs[0].text, "确认回写到扩展名为d0中吗");
  EXPECT_EQ(inputs[0].title, "建议文件名为：" + base_ + ".-d0");
  EXPECT_THAT(picks.prompts, ElementsAre(kTerrainPickPrompt));
  EXPECT_TRUE(Saw_Front(ctx.session.acad_app->Caption()));
  EXPECT_TRUE(Saw_Front(context::kMainWindowCaption));
  EXPECT_TRUE(ctx.session.acad_doc->selection_sets.empty());
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(TerrainExportTest, VertexConversion) {
  struct Case {
    context::ProfileState profile;
    double bottom, x, y;
    std::string line;
  };
  // The second case sets no origin and relies on it defaulting to zero. The third goes below the
  // origin: -5.5 + (9 - 10) * 0.1 = -5.6.
  const std::vector<Case> cases = {
      {{.origin_x = 100, .origin_y = 50, .h_scale = 1, .v_scale = 0.5}, 80, 150, 60, "50,85"},
      {{.h_scale = 2, .v_scale = 1}, 0, 12.5, 20, "25,20"},
      {{.origin_x = 10, .origin_y = 10, .h_scale = 0.1, .v_scale = 0.1}, -5.5, 10.5, 9, "0.05,-5.6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Terrain_Point_Line(c.profile, c.bottom, c.x, c.y), c.line);
  }
}

TEST_F(TerrainExportTest, ProposedNumberIsTheFirstFreeOne) {
  EXPECT_EQ(Free_Terrain_Number(base_), 0);
  // The upper-case D1 must count as taken too, so the first gap is 2 and not 1.
  for (const char* ext : {".-d0", ".-D1", ".-d3"}) Write_Lines(base_ + ext, {"0,0"});
  EXPECT_EQ(Free_Terrain_Number(base_), 2);
  for (const char* ext : {".-d2", ".-d4", ".-d5", ".-d6", ".-d7", ".-d8", ".-d9"})
    Write_Lines(base_ + ext, {"0,0"});
  // With 0 to 9 all in use the number goes on to two digits.
  EXPECT_EQ(Free_Terrain_Number(base_), 10);
}

// An old-style polyline reports its coordinates as x, y, z triples, unlike the pairs of a
// lightweight one. Reading them with the wrong stride would mix z values into the lines.
TEST_F(TerrainExportTest, OldStylePolylineDropsItsZ) {
  cadhost::Polyline2d line;
  for (cadhost::Point p : {cadhost::Point{100, 50}, {110, 52}, {120, 54}}) line.vertices.push_back({p});
  ctx.session.acad_doc->Add_Entity(line, false);
  picks.Queue_Point({110, 52});
  Run("export-terrain");
  EXPECT_EQ(File(".-d0"), "0,80\r\n10,81\r\n20,82\r\n");
}

TEST_F(TerrainExportTest, AnEntityThatIsNoPolylineGivesAnEmptyFile) {
  ctx.session.model_space.AddText("ZK1", {100, 50}, 3);
  picks.Queue_Point({100, 50});
  Run("export-terrain");
  EXPECT_EQ(File(".-d0"), "");
}

TEST_F(TerrainExportTest, ACancelledOrEmptyPickEndsTheExport) {
  Add_Line({100, 50, 150, 60});
  // The second round queues nothing at all, so the pick source has no answer to give; that must
  // end the command just as a cancel does.
  for (bool cancel : {true, false}) {
    SCOPED_TRACE(cancel);
    if (cancel) picks.Queue_Cancel();
    Run("export-terrain");
    EXPECT_EQ(File(".-d0"), "<missing>");
    EXPECT_TRUE(Inputs().empty());
    EXPECT_TRUE(ctx.session.acad_doc->selection_sets.empty());
  }
  // A pick with nothing near, then no answer left, ends it as well.
  picks.Queue_Point({1000, 1000});
  Run("export-terrain");
  EXPECT_EQ(File(".-d0"), "<missing>");
}

TEST_F(TerrainExportTest, AMissedPickAsksAgainUntilAnEntityOrACancel) {
  Add_Line({100, 50, 150, 60});
  struct Case {
    std::vector<std::optional<cadhost::Point>> picks;  // nullopt: a cancel
    std::string content;
    int prompts;
  };
  // The prompt count includes the request that ends the command. The second case misses twice and
  // runs out of answers at the third prompt; the third case is cancelled there. That one has to
  // stay last, because its unused pick would otherwise leak into the next case.
  const std::vector<Case> cases = {
      {{cadhost::Point{1000, 1000}, cadhost::Point{150, 60}}, "0,80\r\n50,85\r\n", 2},
      {{cadhost::Point{1000, 1000}, cadhost::Point{0, 0}}, "<missing>", 3},
      {{cadhost::Point{1000, 1000}, cadhost::Point{0, 0}, std::nullopt, cadhost::Point{150, 60}},
       "<missing>",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompts);
    ui.Clear();
    picks.prompts.clear();
    // An earlier case may have written d0, which would move the proposal to d1 and spoil the check
    // for a missing file.
    std::filesystem::remove(base_ + ".-d0");
    for (const auto& pick : c.picks) pick ? picks.Queue_Point(*pick) : picks.Queue_Cancel();
    Run("export-terrain");
    EXPECT_EQ(File(".-d0"), c.content);
    // Only the first prompt has the initial wording; each later one is the repeat.
    std::vector<std::string> expected(c.prompts, kTerrainPickAgainPrompt);
    expected[0] = kTerrainPickPrompt;
    EXPECT_EQ(picks.prompts, expected);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(Inputs().size(), c.content == "<missing>" ? 0u : 1u);
    EXPECT_TRUE(ctx.session.acad_doc->selection_sets.empty());
  }
  EXPECT_FALSE(picks.Empty());  // the cancel ended the command before the pick after it
}

TEST_F(TerrainExportTest, ALeftoverSelectionSetIsRemovedAndTheNextClickWorks) {
  Add_Line({100, 50, 150, 60});
  ctx.session.acad_doc->SelectionSets().Add(kTerrainSelectionSet);
  // The first run only clears the leftover set and ends without asking, so this pick stays queued
  // and serves the second run.
  picks.Queue_Point({100, 50});
  Run("export-terrain");
  EXPECT_TRUE(ctx.session.acad_doc->selection_sets.empty());
  EXPECT_TRUE(picks.prompts.empty());
  EXPECT_EQ(File(".-d0"), "<missing>");
  Run("export-terrain");
  EXPECT_EQ(File(".-d0"), "0,80\r\n50,85\r\n");
}

TEST_F(TerrainExportTest, TheAnswerNamesTheFile) {
  Add_Line({100, 50, 150, 60});
  Write_Lines(base_ + ".-d0", {"old"});
  struct Case {
    base::InputAnswer answer;
    std::string extension, content;
    std::vector<std::string> messages;
  };
  // The flag in each answer marks a cancelled dialog. Naming d0 explicitly replaces the existing
  // file although d1 would be proposed, and an extension need not be a d number. An empty or
  // cancelled answer writes nothing and stays silent, while one with path separators is refused
  // with a message.
  const std::vector<Case> cases = {
      {{false, "d0"}, ".-d0", "0,80\r\n50,85\r\n", {}},
      {{false, "kw"}, ".-kw", "0,80\r\n50,85\r\n", {}},
      {{false, ""}, ".-", "<missing>", {}},
      {{true, "d1"}, ".-d1", "<missing>", {}},
      {{false, "d2/../../x"}, ".-d2", "<missing>", {kExportNameInvalid}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.text);
    ui.Clear();
    ui.Queue_Input(c.answer);
    picks.Queue_Point({120, 54});
    Run("export-terrain");
    EXPECT_EQ(File(c.extension), c.content);
    EXPECT_EQ(ui.Messages(), c.messages);
  }
}

TEST_F(TerrainExportTest, AFailedWriteLeavesTheOldFileWholeAndSaysSo) {
  Add_Line({100, 50, 150, 60, 300, 70});
  Write_Lines(base_ + ".-d0", {"1,2"});
  ui.Queue_Input({false, "d0"});
  picks.Queue_Point({100, 50});
  // A file size limit makes the write fail, as a full disk would, even for a privileged user.
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignoring it before the
  // limit is set turns the oversized write into an ordinary error.
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  // The three lines to export take 21 bytes, so 8 is too small. Lowering only the soft limit
  // allows it to be raised again below.
  small.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &small);
  Run("export-terrain");
  // Restored before any check, because the limit covers the whole process, including test output
  // written to files.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(File(".-d0"), "1,2\r\n");
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0], std::string(kExportWriteFailed) + base_ + ".-d0");
  // Temporary files start with this prefix; a failed write must remove its own.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    EXPECT_NE(entry.path().filename().string().rfind(".vever-", 0), 0u) << entry.path();
  }
}

TEST_F(TerrainExportTest, AnInvalidPathKeepsTheEarlierProfile) {
  Add_Line({100, 50, 150, 60});
  ASSERT_TRUE(data::Check_Profile_Path(ctx) && data::Read_Profile_File(ctx));
  // A path to a missing file is reported but does not stop the export, because the values read
  // above are still in the context.
  ctx.controls.Set_Text("txt_zppath", (dir / "gone.PM").string());
  picks.Queue_Point({100, 50});
  Run("export-terrain");
  EXPECT_THAT(ui.Messages(), ElementsAre(data::kProfileMissing));
  // The missing profile's base names the file; the scales are those read before.
  EXPECT_EQ(base::Read_File_Bytes((dir / "gone.-d0").string()).value_or("<missing>"), "0,80\r\n50,85\r\n");
}

TEST_F(TerrainExportTest, WithoutAnyProfileNothingIsAsked) {
  // With both the remembered base and the path box empty there is nothing to name a file after, so
  // the command stops before the pick.
  ctx.pm_base.clear();
  ctx.controls.Set_Text("txt_zppath", "");
  Add_Line({100, 50, 150, 60});
  picks.Queue_Point({100, 50});
  Run("export-terrain");
  EXPECT_THAT(ui.Messages(), ElementsAre(data::kPathEmpty));
  EXPECT_TRUE(picks.prompts.empty());
  EXPECT_TRUE(Inputs().empty());
}

}  // namespace
}  // namespace vever::tools
