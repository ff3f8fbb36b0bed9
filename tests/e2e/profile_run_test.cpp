// Drawing commands of the profile through the command line, on the small profile of the test data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cadhost/dxf/dxf_reader.h"
#include "common/dxf_checkers.h"
#include "common/temp_folder.h"

namespace vever::profile {
namespace {

namespace fs = std::filesystem;

const std::string kSmall = std::string(VEVER_TEST_DATA) + "/profile/small";

// The whole road through the command line: both commands, DXF out, read back and audited.
TEST(ProfileCommandLineTest, AxesAndLinesWriteADrawing) {
  if (!fs::exists(VEVER_BINARY)) GTEST_SKIP() << "vever is not built";
  vever::testing::TempFolder scratch("vever_profile");
  const fs::path out = scratch.Path();
  const std::string dxf = (out / "f.dxf").string();
  std::string command = std::string(VEVER_BINARY) + " run --settings '" + scratch.File("s.ini") +
                        "' --profile '" + kSmall + "/profile/P1.PM' --boreholes '" + kSmall + "/holes'";
  for (int i = 4; i <= 9; ++i) command += " --set 'Check2(" + std::to_string(i) + ")=1'";
  command += " axes lines --out '" + dxf + "' 2>'" + (out / "err.txt").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  cadhost::DxfReadResult read = cadhost::Read_Dxf_File(dxf);
  ASSERT_TRUE(read.drawing) << read.error;
  int texts = 0, lines = 0;
  bool crossing = false;
  for (const cadhost::Entity& e : read.drawing->model_space) {
    if (const auto* t = std::get_if<cadhost::Text>(&e)) {
      ++texts;
      crossing = crossing || t->text == "交3-3′";
    }
    lines += std::holds_alternative<cadhost::LwPolyline>(e);
  }
  EXPECT_TRUE(crossing);
  EXPECT_GT(texts, 20);
  EXPECT_GT(lines, 40);
  const auto audit = vever::testing::Run_Ezdxf_Audit({dxf});
  if (!audit) GTEST_SKIP() << "python3-ezdxf is not installed; the audit is skipped";
  EXPECT_EQ(audit->exit_code, 0) << audit->output;
}

}  // namespace
}  // namespace vever::profile
