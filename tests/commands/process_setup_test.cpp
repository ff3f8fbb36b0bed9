// The set-up both front ends share: the command table, the support library an installed or
// relocated program finds, and the diagnostic line.
#include "commands/process_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "common/temp_folder.h"

namespace vever::commands {
namespace {

// The last part of the program's folder is replaced by share/vever/support, whatever that part is
// called: /home/a/moved/lib leads to /home/a/moved/share/vever/support. A slash at the end makes
// no difference.
TEST(ProcessSetUp, InstalledLibraryIsBesideTheProgramWhereverItIs) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin", "/usr/share/vever/support"},
      {"/opt/vever/bin/", "/opt/vever/share/vever/support"},
      {"/home/a/moved/lib", "/home/a/moved/share/vever/support"},
  };
  for (const auto& [folder, library] : cases) EXPECT_EQ(Installed_Support_Library(folder), library) << folder;
}

TEST(ProcessSetUp, InstalledLibraryFirstThenTheBuildTreeOnlyWhileItExists) {
  vever::testing::TempFolder build("vever_build");
  EXPECT_EQ(Choose_Support_Library(build.Path(), "/opt/vever/bin"), build.Path());
  // With neither library on disk the installed path is returned all the same.
  EXPECT_EQ(Choose_Support_Library(build.File("gone"), "/opt/vever/bin"), "/opt/vever/share/vever/support");
  // An installed program beside a build tree that still exists takes its own library.
  std::filesystem::create_directories(build.File("prefix/share/vever/support"));
  // Both the installed library and the build tree exist now, so this case decides the order
  // between them.
  std::filesystem::create_directories(build.File("prefix/bin"));
  EXPECT_EQ(Choose_Support_Library(build.Path(), build.File("prefix/bin")),
            std::filesystem::path(build.File("prefix/share/vever/support")).lexically_normal().string());
}

TEST(ProcessSetUp, BuildTreeLibraryIsFoundFromTheProgramsFolder) {
  vever::testing::TempFolder build("vever_build");
  std::filesystem::create_directories(build.File("src/cli"));
  std::filesystem::create_directories(build.File("tests"));
  { std::ofstream(build.File("CMakeCache.txt")) << "\n"; }
  // This folder is never created, so the function answers with the path alone. CMakeCache.txt is
  // what marks the root of the build: it is found two levels above src/cli and one above tests,
  // while nothing above /usr/bin has it.
  const std::string library = (std::filesystem::path(build.Path()) / "support" / "library").string();
  EXPECT_EQ(Build_Support_Library(build.File("src/cli")), library);
  EXPECT_EQ(Build_Support_Library(build.File("tests")), library);
  EXPECT_EQ(Build_Support_Library("/usr/bin"), "");
}

TEST(ProcessSetUp, GuideIsTheInstalledOneElseTheSourceTreesOfTheBuild) {
  vever::testing::TempFolder tree("vever_guide");
  std::filesystem::create_directories(tree.File("source/docs"));
  std::filesystem::create_directories(tree.File("source/build/src/cli"));
  {
    // The source tree is read from the CMAKE_HOME_DIRECTORY entry of the cache. The entry before
    // it and the carriage returns check that the right line is picked and its ending is not taken
    // into the path.
    std::ofstream(tree.File("source/build/CMakeCache.txt"))
        << "X:BOOL=ON\r\nCMAKE_HOME_DIRECTORY:INTERNAL=" << tree.File("source") << "\r\n";
  }
  const std::string program = tree.File("source/build/src/cli");
  const std::string source_guide =
      (std::filesystem::path(tree.File("source")) / "docs" / "README.md").string();
  // The guide has not been written yet: Build_Guide names where it would be, and only
  // Default_Guide looks whether it is there.
  EXPECT_EQ(Build_Guide(program), source_guide);
  EXPECT_EQ(Build_Guide("/usr/bin"), "");
  EXPECT_EQ(Installed_Guide("/usr/bin"), "/usr/share/doc/vever/README.md");
  // Missing everywhere: the installed path, which Help names.
  EXPECT_EQ(Default_Guide(program), Installed_Guide(program));
  { std::ofstream(source_guide) << "# guide\n"; }
  // Now that the source guide exists, it is chosen over the installed path, which still has no
  // file.
  EXPECT_EQ(Default_Guide(program), source_guide);
  // For the program folder source/build/src the installed guide belongs under source/build/share,
  // one level up. With a file there and the source guide still in place, the installed one wins.
  std::filesystem::create_directories(tree.File("source/build/share/doc/vever"));
  { std::ofstream(tree.File("source/build/share/doc/vever/README.md")) << "# guide\n"; }
  EXPECT_EQ(Default_Guide(tree.File("source/build/src")), Installed_Guide(tree.File("source/build/src")));
}

// Members are built in the order they are declared: the scratch folder before the store that names
// a file in it, and the context last because it is made from the three before it.
class PrepareContextTest : public ::testing::Test {
 protected:
  vever::testing::TempFolder scratch_{"vever_setup"};
  base::RecordingUi ui_;
  base::SettingsStore settings_{scratch_.File("settings.ini")};
  cadhost::HeadlessHost host_;
  context::Context ctx_{ui_, settings_, host_};
};

TEST_F(PrepareContextTest, CommandsAndLibraryWithoutAFolder) {
  // Without a folder of the user's, the library is the only root. Each root is searched itself,
  // then its pat and lin folders.
  const std::vector<std::string> path = Prepare_Context(ctx_, {"/lib/support", std::nullopt});
  // The registry is set by Prepare_Context, and the lookup on the next line would go through a
  // null pointer without it.
  ASSERT_TRUE(ctx_.commands);
  EXPECT_TRUE(ctx_.commands->Find("draw"));
  EXPECT_EQ(ctx_.support_library, "/lib/support");
  EXPECT_EQ(ctx_.Sys_Path(), "/lib/support");
  EXPECT_EQ(ctx_.Tq_Path(), "/lib/support/tq/");
  EXPECT_EQ(path, (std::vector<std::string>{"/lib/support", "/lib/support/pat", "/lib/support/lin"}));
}

TEST_F(PrepareContextTest, AGivenFolderComesBeforeTheLibrary) {
  const std::vector<std::string> path = Prepare_Context(ctx_, {"/lib/support", "/mine"});
  // Sys_Path and Tq_Path name only the given folder, while the search path keeps the library's
  // three entries behind it.
  EXPECT_EQ(ctx_.Sys_Path(), "/mine");
  EXPECT_EQ(ctx_.Tq_Path(), "/mine/tq/");
  EXPECT_EQ(path, (std::vector<std::string>{"/mine", "/mine/pat", "/mine/lin", "/lib/support",
                                            "/lib/support/pat", "/lib/support/lin"}));
}

// The file stands in brackets only if there is one, and the count is added when a diagnostic was
// repeated, as with 9; the first two leave the count out and print none.
TEST(ProcessSetUp, DiagnosticLineNamesTheFileOnlyWhenThereIsOne) {
  EXPECT_EQ(Diagnostic_Line({"draw", "no block KR", "/s/KR.dxf"}), "draw: no block KR [/s/KR.dxf]");
  EXPECT_EQ(Diagnostic_Line({"draw", "no holes", ""}), "draw: no holes");
  EXPECT_EQ(Diagnostic_Line({"draw", "no layer BG", "/d/ZK1.-q", 9}),
            "draw: no layer BG [/d/ZK1.-q] (9 times)");
}

}  // namespace
}  // namespace vever::commands
