// A drawing built through the host operations, saved as DXF, audited and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "base/ui.h"
#include "cadhost/cad_fixture.h"
#include "cadhost/dxf/dxf_reader.h"
#include "cadhost/dxf/dxf_writer.h"
#include "cadhost/session.h"
#include "common/temp_folder.h"
#include "dxf_test_support.h"

namespace vever::cadhost {
namespace {

using DxfDocumentTest = testing::SessionFixture;

// Takes one drawing through the whole chain: built by host operations, saved, checked by outside
// tools where they are installed, and read back to compare with the drawing in memory.
TEST_F(DxfDocumentTest, HostDrawingSavesAuditsAndReadsBackEqual) {
  Start_Drawing();
  ModelSpaceObject& model = session.model_space;
  PolylineObject column = model.AddLightWeightPolyline({8, 100, 8, 60, 12, 60, 12, 100});
  // Start and end widths differ, so swapping them in writing or reading would show in the
  // comparison.
  for (int segment = 0; segment < 3; ++segment) column.SetWidth(segment, 0.2, 0.4);
  PolylineObject terrain = model.AddLightWeightPolyline({0, 90, 50, 95, 100, 92});
  terrain.Linetype("QFHX");
  PolylineObject boundary = model.AddLightWeightPolyline({12, 100, 12, 80, 8, 80, 8, 100, 12, 100});
  HatchObject hatch = model.AddHatch(0, "sand", true);
  hatch.PatternScale(10);
  hatch.AppendOuterLoop({boundary});
  hatch.Evaluate();
  model.InsertBlock({10, 100}, support.File("tq/KR_SW.dwg"), 6, 10, 10, 0);
  ASSERT_TRUE(ui.Events().empty());
  const Drawing& drawing = session.acad_doc->Data();

  const std::string file = support.File("out/profile.dxf");
  std::filesystem::create_directories(support.File("out"));
  base::Status saved = Save_Dxf(drawing, file);
  ASSERT_TRUE(saved.ok) << saved.message;
  for (const char* tool : {"check_dxf.py", "dxf_lint.py"}) {
    testing::ToolRun run = testing::Run_Checker(tool, file);
    // A checker that is not installed is reported and skipped rather than failed, so the round
    // trip below is tested on machines without it.
    if (!run.available) {
      std::cout << tool << " or python3-ezdxf is not installed; that check is skipped\n";
      continue;
    }
    EXPECT_EQ(run.exit_code, 0) << tool << ":\n" << run.output;
  }

  DxfReadResult back = Read_Dxf_File(file);
  ASSERT_TRUE(back.drawing) << back.error;
  // setenv values belong to the CAD program's environment, not to the drawing file.
  back.drawing->environment = drawing.environment;
  EXPECT_TRUE(*back.drawing == drawing);
  // The reader lists what it had to replace or drop, such as repeated handles. A file we wrote
  // ourselves must give it no reason to.
  EXPECT_TRUE(back.issues.empty());
}

}  // namespace
}  // namespace vever::cadhost
