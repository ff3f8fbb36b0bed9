// Recipe files: their lines as run arguments, and a recipe drawing what the same command line draws.
#include "batch/recipe.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cadhost/dxf/dxf_reader.h"
#include "cli/run_command.h"
#include "common/normalised_drawing.h"
#include "common/temp_folder.h"

namespace vever::batch {
namespace {

using Args = std::vector<std::string>;

// The input mixes a byte order mark, a comment, an empty line, spaces around a command, all three
// kinds of line end and a last line without one.
TEST(RecipeTest, LinesBecomeRunArguments) {
  const Recipe recipe = Parse_Recipe(
      "\xEF\xBB\xBF# a comment\r\n\r\n  draw  \r\n--set Check1(3)=1\n--set=\"Text7(0)=龙溪 水库\"\r"
      "--pick 560,420\n--answer\n--answer 'two words'\n--yes\ntitle-init",
      "r.recipe");
  ASSERT_EQ(recipe.error, "");
  // An option and its value become two arguments whether a space or an equals sign parts them, and
  // quotes around the value are dropped. A bare --answer yields an empty value, while --yes stands
  // alone.
  EXPECT_EQ(recipe.args, (Args{"draw", "--set", "Check1(3)=1", "--set", "Text7(0)=龙溪 水库", "--pick",
                               "560,420", "--answer", "", "--answer", "two words", "--yes", "title-init"}));
}

TEST(RecipeTest, UnusableLinesNameFileAndLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"draw\n--out a.dxf\n", "r.recipe:2: --out does not belong in a recipe"},
      {"# x\ndraw legend-init\n", "r.recipe:2: one command per line"},
      {"--set\n", "r.recipe:1: --set needs a value"},
      {"--yes please\n", "r.recipe:1: --yes takes no value"},
      {"--recipe other\n", "r.recipe:1: --recipe does not belong"},
      {"draw\n\xB5\xD8\n", "r.recipe: not UTF-8 text"},
  };
  for (const auto& c : cases) {
    const Recipe recipe = Parse_Recipe(c.text, "r.recipe");
    EXPECT_TRUE(recipe.error.starts_with(c.error)) << c.text << " gave " << recipe.error;
    // A good line before the bad one is dropped too, so a caller cannot run half a recipe.
    EXPECT_TRUE(recipe.args.empty());
  }
}

// The main job's arguments, after the data set.
const Args kMainJob{
    "--set",       "Check1(3)=1", "--set",       "chk_tc=1",   "--set", "chk_pb(0)=1",           "--set",
    "chk_pb(1)=1", "draw",        "legend-init", "title-init", "--set", "Text7(0)=龙溪水库工程", "layout"};

std::string Drawn_Model(const vever::testing::TempFolder& scratch, const std::string& name,
                        const Args& steps) {
  // Each call works on its own copy of the example, so one run cannot change the data of the
  // other.
  const std::string examples = vever::testing::Copy_Examples(scratch, name);
  Args args{"--settings", scratch.File("settings.ini"),   "--support",   VEVER_SUPPORT_BUILD_DIR,
            "--profile",  examples + "/profile/ZB1-1.PM", "--boreholes", examples + "/boreholes"};
  args.insert(args.end(), steps.begin(), steps.end());
  args.insert(args.end(), {"--out", scratch.File(name + ".dxf")});
  std::ostringstream out, err;
  EXPECT_EQ(cli::Run_Run_Command(args, out, err), 0) << err.str();
  const auto read = cadhost::Read_Dxf_File(scratch.File(name + ".dxf"));
  // The reader's error stands in for the model, so it shows up in the caller's comparison.
  return read.drawing ? vever::testing::Normalise_Drawing(*read.drawing) : "unreadable: " + read.error;
}

TEST(RecipeTest, BundledRecipeDrawsWhatTheMainJobDraws) {
  vever::testing::TempFolder scratch("vever_recipe");
  const std::string by_arguments = Drawn_Model(scratch, "arguments", kMainJob);
  const std::string by_recipe = Drawn_Model(
      scratch, "recipe", {"--recipe", std::string(VEVER_SOURCE_DIR) + "/support/recipes/default.recipe"});
  // Two empty or unreadable drawings would also compare equal; the length rules that out.
  EXPECT_GT(by_arguments.size(), 10000u);
  EXPECT_EQ(by_recipe, by_arguments) << vever::testing::First_Differences(by_arguments, by_recipe);
}

TEST(RecipeTest, RecipeTakesEffectWhereItStands) {
  vever::testing::TempFolder scratch("vever_recipe");
  scratch.Write("set.recipe", "--set Text7(4)=from recipe\n");
  std::ostringstream out, err;
  // The later setting wins in both orders: "after" follows the recipe in the first case, and the
  // recipe follows "before" in the second.
  for (const auto& [args, shown] : std::vector<std::pair<Args, std::string>>{
           {{"--recipe", scratch.File("set.recipe"), "--set", "Text7(4)=after"}, "after"},
           {{"--set", "Text7(4)=before", "--recipe", scratch.File("set.recipe")}, "from recipe"}}) {
    Args all{"--settings", scratch.File("settings.ini")};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--show", "Text7(4)"});
    // Emptied for each case, as the comparison below takes the whole output.
    out.str("");
    ASSERT_EQ(cli::Run_Run_Command(all, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "Text7(4)=" + shown + "\n");
  }
  // A recipe that cannot be read gives exit code 2.
  EXPECT_EQ(cli::Run_Run_Command({"--recipe", scratch.File("missing.recipe")}, out, err), 2);
}

}  // namespace
}  // namespace vever::batch
