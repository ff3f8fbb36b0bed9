// The main job's drawing of the bundled example, compared as a normalised model with the checked-in
// golden file tests/golden/example.golden, and the same without the main job's tidying boxes with
// tests/golden/example-plain.golden. A deliberate change to the drawing is taken over with
// tests/golden/regenerate.sh, which also leaves the picture for the reviewer in out/.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/atomic_file.h"
#include "cadhost/dxf/dxf_reader.h"
#include "common/normalised_drawing.h"
#include "common/temp_folder.h"

namespace vever::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kGoldenFolder = std::string(VEVER_SOURCE_DIR) + "/tests/golden/";

// As `./setup.sh example` runs it, with a settings store of its own so the user's settings play no
// part; `tidy` is the main job's lines between the holes (生成剖面线 and 剖面解释), "避让标注" and
// "水位线按地形绘制", off for the drawing as it is without them.
std::string Main_Job_Arguments(bool tidy) {
  return std::string("--profile examples/profile/ZB1-1.PM --boreholes examples/boreholes") +
         (tidy ? " --yes --yes --yes interpret --set 'chk_js(0)=1' --set 'chk_js(1)=1'"
                 " --set 'chk_js(2)=1' --set 'chk_js(3)=1'"
               : "") +
         " --set 'Check1(3)=1' --set 'chk_tc=1'" + (tidy ? " --set 'chk_pb(0)=1' --set 'chk_pb(1)=1'" : "") +
         " draw legend-init title-init --set 'Text7(0)=龙溪水库工程' layout";
}

std::string Golden_Text(const std::string& dxf_file) {
  const auto bytes = base::Read_File_Bytes(dxf_file);
  if (!bytes) return "no drawing written\n";
  const cadhost::DxfReadResult read = cadhost::Read_Dxf(*bytes);
  if (!read.drawing) return "unreadable drawing: " + read.error + "\n";
  return "# The example drawn by the main job; regenerate with tests/golden/regenerate.sh.\n" +
         testing::Normalise_Dxf_Header(*bytes) + testing::Normalise_Drawing(*read.drawing);
}

// Draws the example and compares it with tests/golden/NAME.golden, or rewrites that file (and
// leaves the picture as out/golden-NAME.png) when VEVER_UPDATE_GOLDEN is set.
void Expect_Golden_Drawing(const std::string& name, bool tidy) {
  const std::string golden = kGoldenFolder + name + ".golden";
  const testing::TempFolder scratch("vever-golden");
  testing::Copy_Examples(scratch);
  const std::string command = "cd '" + scratch.Path() +
                              "' && '" VEVER_BINARY "' run --settings settings.ini" +
                              " --support '" VEVER_SUPPORT_BUILD_DIR "' " + Main_Job_Arguments(tidy) +
                              " --plot-style print --out example.dxf --png example.png >log 2>&1";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << scratch.Read("log");
  const std::string actual = Golden_Text(scratch.File("example.dxf"));

  if (const char* update = std::getenv("VEVER_UPDATE_GOLDEN"); update && *update) {
    ASSERT_TRUE(base::Write_File_Atomic(golden, actual).ok) << golden;
    const fs::path picture = fs::path(VEVER_SOURCE_DIR) / "out" / ("golden-" + name + ".png");
    fs::create_directories(picture.parent_path());
    fs::copy_file(scratch.File("example.png"), picture, fs::copy_options::overwrite_existing);
    GTEST_SKIP() << "wrote " << golden << "; the drawing is in " << picture.string();
  }
  const auto expected = base::Read_File_Bytes(golden);
  ASSERT_TRUE(expected) << golden << " is missing; run tests/golden/regenerate.sh";
  EXPECT_TRUE(*expected == actual) << "the example's drawing differs from " << golden << "\n"
                                   << testing::First_Differences(*expected, actual)
                                   << "If the change is meant, run tests/golden/regenerate.sh and look at "
                                      "out/golden-"
                                   << name << ".png before committing the new golden file.";
}

TEST(ExampleGolden, MainJobDrawsTheGoldenDrawing) { Expect_Golden_Drawing("example", true); }

// Without the two boxes the drawing stays as it was before they existed.
TEST(ExampleGolden, WithoutTidyingTheDrawingIsAsBefore) { Expect_Golden_Drawing("example-plain", false); }

TEST(NormalisedDrawing, NumbersAreRoundedAndStable) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {-1e-9, "0"},
      {12.5, "12.5"},
      {-3.0000004, "-3"},
      {0.1 + 0.2, "0.3"},
      {1.0000006, "1.000001"},
      {-420.25, "-420.25"},
      {1e20, "100000000000000000000"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(testing::Normalised_Number(value), text) << value;
}

TEST(NormalisedDrawing, DifferencesShowOnlyTheLinesThatDiffer) {
  const std::string diff = testing::First_Differences("a\nb\nc\nd\n", "a\nb\nX\nc\nd\n");
  EXPECT_EQ(diff, "first difference at line 3 (expected 4 lines, got 5)\n+ 3: X\n");
  EXPECT_EQ(testing::First_Differences("a\nb\nc\nd\ne\n", "a\nB\nc\nd\nE\n"),
            "first difference at line 2 (expected 5 lines, got 5)\n- 2: b\n+ 2: B\n- 5: e\n+ 5: E\n");
}

}  // namespace
}  // namespace vever::e2e
