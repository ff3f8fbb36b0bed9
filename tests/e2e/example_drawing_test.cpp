// The main job: the bundled example drawn in one pass with the bundled support library finds
// every block, pattern and linetype it asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "cadhost/automation/automation.h"
#include "cadhost/dxf/dxf_writer.h"
#include "common/dxf_checkers.h"
#include "context/context.h"
#include "context/control_input.h"
#include "context/main_window_state.h"
#include "e2e/example_fixture.h"

namespace vever::support {
namespace {

namespace fs = std::filesystem;

class ExampleDrawingTest : public e2e::ExampleFixture {
 protected:
  ExampleDrawingTest() : ExampleFixture("vever_support") {}

  // As the main job runs it: with the cone penetration row, so J1 gets its curves.
  void Draw() { Draw_With({"Check1(3)=1"}); }
};

bool Names_A_Support_File(const context::Diagnostic& diagnostic) {
  for (const char* what : {"block file", "hatch pattern", "linetype", "template"}) {
    if (diagnostic.reason.find(what) != std::string::npos) return true;
  }
  return false;
}

TEST_F(ExampleDrawingTest, OnePassFindsEverySupportFile) {
  Draw();
  EXPECT_TRUE(ui_.Messages().empty());
  for (const auto& diagnostic : ctx_.diagnostics) {
    EXPECT_FALSE(Names_A_Support_File(diagnostic)) << diagnostic.step << ": " << diagnostic.reason;
  }
  std::set<std::string> inserted, patterns;
  for (const auto& entity : Drawing().model_space) {
    if (const auto* ref = std::get_if<cadhost::BlockRef>(&entity)) inserted.insert(ref->block_name);
    if (const auto* hatch = std::get_if<cadhost::Hatch>(&entity)) {
      EXPECT_FALSE(hatch->pattern_lines.empty()) << hatch->pattern_name;
      patterns.insert(hatch->pattern_name);
    }
  }
  // The example takes samples of every kind, tests penetration and has reservoir levels.
  for (const char* block : {"KR_GC_H", "QYA2", "QYB2", "QYD2", "QYE2", "KR_BG_1", "sw"}) {
    EXPECT_TRUE(inserted.count(block)) << block;
  }
  for (const char* code : {"qg01", "qb05", "qf01", "qf09", "sy01", "ny01", "qb01"}) {
    EXPECT_TRUE(patterns.count(code)) << code;
  }
  for (const char* linetype : {"Qfjx", "Qfhx", "Rfhx", "DASHED"}) {
    EXPECT_TRUE(Drawing().Find_Linetype(linetype)) << linetype;
  }
}

// The drawing with the blocks, linetypes and patterns of the library embedded, as saved.
TEST_F(ExampleDrawingTest, SavedDrawingPassesTheDxfCheckers) {
  Draw();
  const std::string file = scratch_.File("example.dxf");
  ASSERT_TRUE(cadhost::Save_Dxf(Drawing(), file));
  for (const char* tool : {"dxf_lint.py", "check_dxf.py"}) {
    const auto run = vever::testing::Run_Dxf_Checker(tool, {file});
    if (!run) continue;
    EXPECT_EQ(run->exit_code, 0) << tool << "\n" << run->output;
  }
}

}  // namespace
}  // namespace vever::support
