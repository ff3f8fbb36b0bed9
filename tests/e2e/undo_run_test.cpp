// undo and redo in a command sequence, on a copy of the sample data set: each command is one step
// of the drawing's history.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "cadhost/dxf/dxf_reader.h"
#include "common/temp_folder.h"

namespace vever {
namespace {

namespace fs = std::filesystem;

// Runs the built program as a child process for each command sequence and reads the DXF it saved
// back into a Drawing. Nothing carries over between two calls of Run but the files in the scratch
// folder, so each sequence starts with an empty history.
class UndoRun : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the scratch folder is there to copy into.
  UndoRun() { vever::testing::Copy_Examples(scratch_); }

  // The drawing `vever run` writes after the commands given.
  cadhost::Drawing Run(const std::string& commands, const std::string& name) {
    // The cd comes first because the settings, the examples and the output are named relative to
    // the scratch folder. The name keeps the DXF and the log of one run apart from those of the
    // next.
    const std::string command = "cd '" + scratch_.Path() + "' && '" + VEVER_BINARY +
                                "' run --settings settings.ini --profile examples/profile/ZB1-1.PM"
                                " --boreholes examples/boreholes " +
                                commands + " --out " + name + ".dxf > " + name + ".txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << commands << "\n" << scratch_.Read(name + ".txt");
    auto back = cadhost::Read_Dxf_File((fs::path(scratch_.Path()) / (name + ".dxf")).string());
    EXPECT_TRUE(back.drawing) << back.error;
    // An unreadable file gives an empty drawing so that the test can go on. The failed expectation
    // above still marks it, even where an empty model space is what the caller hopes for.
    return back.drawing ? *back.drawing : cadhost::Drawing{};
  }

  vever::testing::TempFolder scratch_{"vever_undo_run"};
};

std::size_t Count_Inserts(const cadhost::Drawing& d) {
  std::size_t inserts = 0;
  for (const auto& e : d.model_space) inserts += std::holds_alternative<cadhost::BlockRef>(e);
  return inserts;
}

TEST_F(UndoRun, UndoTakesBackTheLastCommandAndRedoMakesItAgain) {
  const cadhost::Drawing drawn = Run("draw", "draw");
  ASSERT_GT(drawn.model_space.size(), 100u);
  // One undo clears more than a hundred entities, so the step is the command and not the single
  // entity.
  EXPECT_TRUE(Run("draw undo", "undone").model_space.empty()) << "the drawing without the profile";
  EXPECT_EQ(Run("draw legend-init undo redo", "redone"), Run("draw legend-init", "init"));
  // A command that draws nothing is still a step: were legend-init not counted, this undo would
  // take back draw and leave the model space empty.
  EXPECT_EQ(Run("draw legend-init undo", "init_undone"), drawn) << "legend-init draws nothing";

  const std::string legend = "draw legend-init --pick 100,200 legend-draw";
  const cadhost::Drawing with_legend = Run(legend, "legend");
  ASSERT_GT(Count_Inserts(with_legend), Count_Inserts(drawn));
  EXPECT_EQ(Run(legend + " undo", "legend_undone"), drawn);
  // Three commands make three steps, so three undos go back to before draw and three redos replay
  // draw, legend-init and legend-draw in that order.
  EXPECT_EQ(Run(legend + " undo undo undo redo redo redo", "legend_redone"), with_legend);
}

// With no command before them, undo and redo each meet an empty history. The run must report both,
// still carry out --show, and end with status 0.
TEST_F(UndoRun, NothingToUndoIsSaidAndTheRunGoesOn) {
  const std::string command = "cd '" + scratch_.Path() + "' && '" + VEVER_BINARY +
                              "' run --settings settings.ini undo redo --show Text6 > said.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << scratch_.Read("said.txt");
  const std::string said = scratch_.Read("said.txt");
  EXPECT_NE(said.find("undo: nothing to undo"), std::string::npos) << said;
  EXPECT_NE(said.find("redo: nothing to redo"), std::string::npos) << said;
  EXPECT_NE(said.find("Text6="), std::string::npos) << said;
}

}  // namespace
}  // namespace vever
