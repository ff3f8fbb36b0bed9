// The drafting tools through the command line, on a copy of the example data set.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/atomic_file.h"
#include "common/dxf_checkers.h"
#include "common/temp_folder.h"

namespace vever::tools {
namespace {

namespace fs = std::filesystem;

class ToolsRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(VEVER_BINARY));
    vever::testing::Copy_Examples(scratch_, "ex");
  }

  // Exit status of `vever run` (its output in "log") with the example profile and the generated support
  // library.
  int Run(const std::string& args) const {
    const std::string command = "'" VEVER_BINARY "' run --settings '" + scratch_.File("s.ini") +
                                "' --support '" + VEVER_SUPPORT_BUILD_DIR + "' --profile '" + Profile() +
                                ".PM' --boreholes '" + scratch_.File("ex/boreholes") + "' " + args + " >'" +
                                scratch_.File("log") + "' 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string Profile() const { return scratch_.File("ex/profile/ZB1-1"); }

  vever::testing::TempFolder scratch_{"vever-tools-run"};
};

// The first terrain line, drawn and picked at its first vertex (distance 0, elevation 131.5 at
// 1:500 and 1:250 over the bottom 40), comes back as the same file under the next free number.
TEST_F(ToolsRunTest, ExportedTerrainLineMatchesTheFileItWasDrawnFrom) {
  ASSERT_EQ(Run("lines --pick 0,366 export-terrain"), 0) << scratch_.Read("log");
  const auto original = base::Read_File_Bytes(Profile() + ".-d0");
  ASSERT_TRUE(original);
  EXPECT_EQ(base::Read_File_Bytes(Profile() + ".-d1").value_or("<missing>"), *original);
}

// A pick far from every line asks again; the next scripted pick takes the line.
TEST_F(ToolsRunTest, AMissedTerrainPickTakesTheNextPick) {
  ASSERT_EQ(Run("lines --pick 9999,9999 --pick 0,366 --answer d7 export-terrain"), 0) << scratch_.Read("log");
  const auto original = base::Read_File_Bytes(Profile() + ".-d0");
  ASSERT_TRUE(original);
  EXPECT_EQ(base::Read_File_Bytes(Profile() + ".-d7").value_or("<missing>"), *original);
}

TEST_F(ToolsRunTest, ToolDrawingsPassTheDxfCheckers) {
  const std::string dxf = scratch_.File("tools.dxf");
  ASSERT_EQ(Run("adit --pick 10,10 --pick 40,10 code --set 'Text11(0)=0' --set 'Text11(1)=0' "
                "--set 'Text11(2)=1000' --set 'Text11(3)=500' --set 'Text12(0)=5000' grid --out '" +
                dxf + "'"),
            0)
      << scratch_.Read("log");
  for (const char* tool : {"dxf_lint.py", "check_dxf.py"}) {
    const auto run = vever::testing::Run_Dxf_Checker(tool, {dxf});
    if (!run) continue;
    EXPECT_EQ(run->exit_code, 0) << tool << "\n" << run->output;
  }
}

}  // namespace
}  // namespace vever::tools
