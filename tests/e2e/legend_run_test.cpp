// The legend commands through the command line, on a copy of the sample data set: built, drawn at
// a picked point, saved as DXF and audited by ezdxf.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/line_file.h"
#include "cadhost/dxf/dxf_reader.h"
#include "common/dxf_checkers.h"
#include "common/temp_folder.h"

namespace vever::legend {
namespace {

namespace fs = std::filesystem;

TEST(LegendRun, SampleDataSetLegendSurvivesDxfAndTheAudit) {
  vever::testing::TempFolder scratch("vever_legend_run");
  const fs::path dir = scratch.Path();
  const fs::path examples = vever::testing::Copy_Examples(scratch);
  const std::string out = (dir / "l.dxf").string();
  // The relative paths in the arguments resolve only after the cd into the scratch folder. Output
  // and errors go to shown.txt, which serves as the failure message below.
  const std::string command =
      std::string("cd '") + dir.string() + "' && '" + VEVER_BINARY +
      "' run --settings settings.ini --profile examples/profile/ZB1-1.PM"
      " --boreholes examples/boreholes"
      " legend-init --pick 100,200 legend-draw --out l.dxf --show Text3 > shown.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << scratch.Read("shown.txt");
  // Text3 shows the first number of the picked point 100,200, so the pick reached the legend
  // drawing.
  EXPECT_NE(scratch.Read("shown.txt").find("Text3=100"), std::string::npos) << scratch.Read("shown.txt");

  const auto lines = base::Read_Line_File((examples / "profile" / "ZB1-1.-TL").string());
  ASSERT_TRUE(lines);
  // Stops here on a short list, since front and back are undefined on an empty vector.
  ASSERT_GE(lines->size(), 3u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(lines->front().rfind("DC,", 0), 0u);
  EXPECT_EQ(lines->back(), "DCFJX,地层分界线") << "no empty line after the list";

  const auto back = cadhost::Read_Dxf_File(out);
  ASSERT_TRUE(back.drawing) << back.error;
  int inserts = 0, hatches = 0;
  for (const auto& e : back.drawing->model_space) {
    // holds_alternative gives a bool, which adds 1 for a match and 0 otherwise.
    inserts += std::holds_alternative<cadhost::BlockRef>(e);
    hatches += std::holds_alternative<cadhost::Hatch>(e);
  }
  EXPECT_GT(inserts, 10) << "symbol blocks of the support library";
  EXPECT_GT(hatches, 0) << "lithology samples";

  const auto audit = vever::testing::Run_Ezdxf_Audit({out});
  // An empty result means the audit could not run. Skipping comes last, so the checks above have
  // been made by then.
  if (!audit) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(audit->exit_code, 0) << audit->output;
}

}  // namespace
}  // namespace vever::legend
