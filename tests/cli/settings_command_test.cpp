/*
 * Runs the settings command of the built program through the shell and checks its status and both
 * streams. Run names the store in VEVER_SETTINGS, sends the streams to files in the scratch folder
 * and reads them back once the program has ended. Since values pass between calls only through the
 * store, a set followed by a get proves that the value reached the disk.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/temp_folder.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SettingsCommandTest : public ::testing::Test {
 protected:
  // Runs vever with the arguments (already quoted for the shell) and VEVER_SETTINGS set.
  Outcome Run(const std::string& args, const std::string& settings) const {
    const std::string out = File("out"), err = File("err");
    const std::string command = "VEVER_SETTINGS='" + settings + "' '" VEVER_BINARY "' settings " + args +
                                " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    // A child ended by a signal has no exit status and is reported as -1.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
  }
  std::string File(const std::string& name) const { return scratch_.File(name); }

  vever::testing::TempFolder scratch_{"vever-cli"};
};

TEST_F(SettingsCommandTest, SetThenGetIgnoringCase) {
  const std::string store = File("tbrxpath.ini");
  EXPECT_EQ(Run("set PMpath PM_Refresh 1", store).status, 0);
  const Outcome got = Run("get pmpath pm_refresh", store);
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, "1\n");
  EXPECT_EQ(Run("get YXMX TH", store).out, "地-01\n");  // absent: the default
  // An unknown entry without a default prints an empty line.
  EXPECT_EQ(Run("get some where", store).out, "\n");
}

TEST_F(SettingsCommandTest, SettingsOptionBeforeOrAfterTheVerb) {
  const std::string unused = File("unused.ini");
  EXPECT_EQ(Run("--settings '" + File("a.ini") + "' set YXMX gchname '大坝 工程'", unused).status, 0);
  EXPECT_EQ(Run("get yxmx GCHNAME --settings '" + File("a.ini") + "'", unused).out, "大坝 工程\n");
  // The option beats the environment variable, so the store named there is not even created.
  EXPECT_FALSE(std::filesystem::exists(unused));
}

TEST_F(SettingsCommandTest, BadArgumentsAndFailedWrites) {
  const std::string store = File("s.ini");
  // The last row gives --settings without its value.
  for (const char* args :
       {"", "get", "get YXMX", "get a b c", "set a b", "put a b c", "get a b --settings"}) {
    const Outcome outcome = Run(args, store);
    EXPECT_EQ(outcome.status, 2) << args;
    EXPECT_NE(outcome.err.find("Usage"), std::string::npos) << args;
  }
  // With a regular file where a folder is needed, the store cannot be created. That is status 1,
  // apart from the 2 of bad arguments.
  std::ofstream(File("blocker")) << "a file, not a folder";
  const Outcome failed = Run("set YXMX TH 1", File("blocker/s.ini"));
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("blocker"), std::string::npos) << failed.err;
}

}  // namespace
