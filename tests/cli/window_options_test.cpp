/*
 * Checks how the program's arguments are read when it is to open its window, first through the
 * parser and then through the built program. Parse_Window_Arguments gives back an optional
 * settings store, an optional profile and an error text, and the tables treat an empty error as
 * success. Is_Window_Argument decides beforehand whether a word belongs to the window or is a
 * mistyped command. The last test starts a real window without a display and watches the settings
 * file to learn which store it uses.
 */
#include "cli/window_options.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_folder.h"

namespace vever::cli {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WindowOptions, SettingsStoreOrTheReasonItIsUnusable) {
  const vever::testing::TempFolder scratch("vever-window");
  // Both spellings of the option are accepted, and when it is given twice the last one wins. The
  // scratch folder itself serves as the path that exists but is a folder, not a file.
  const struct {
    Args args;
    std::string settings;  // empty: none chosen
    std::string error;     // a part of the error; empty: usable
  } cases[] = {
      {{}, "", ""},
      {{"--settings", "/p/s.ini"}, "/p/s.ini", ""},
      {{"--settings=/p/s.ini"}, "/p/s.ini", ""},
      {{"--settings", "/p/a.ini", "--settings", "/p/b.ini"}, "/p/b.ini", ""},
      {{"--settings"}, "", "--settings needs a value"},
      {{"--settings="}, "", "--settings needs a non-empty value"},
      {{"--settings", scratch.Path()}, "", "is a folder"},
      {{"--settings", "/p/s.ini", "run"}, "", "'run'"},
  };
  for (const auto& c : cases) {
    // The first row has no arguments, and back() on an empty list is undefined.
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
    const ParsedWindow parsed = Parse_Window_Arguments(c.args);
    // An absent store and an empty one look alike here, which is why the row with --settings=
    // relies on its error text.
    EXPECT_EQ(parsed.settings.value_or(""), c.settings);
    if (c.error.empty()) {
      EXPECT_EQ(parsed.error, "");
    } else {
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
  }
}

// The file a file manager opens us with: a .PM file in any letter case, made absolute.
TEST(WindowOptions, ProfileToSelectOrWhyItCannotBeOpened) {
  const vever::testing::TempFolder scratch("vever-window");
  const std::string upper = scratch.Write("ZB1-1.PM", "x"), lower = scratch.Write("b.pm", "x");
  const std::string text = scratch.Write("notes.txt", "x"), folder = scratch.File("dir.PM");
  // A folder whose name ends in .PM shows that the extension alone is not enough to accept a path.
  std::filesystem::create_directory(folder);
  const struct {
    Args args;
    std::string profile;  // empty: none chosen
    std::string error;    // a part of the error; empty: usable
  } cases[] = {
      {{upper}, upper, ""},
      {{"--settings", "/p/s.ini", lower}, lower, ""},
      {{scratch.File("./ZB1-1.PM")}, upper, ""},
      {{scratch.File("missing.PM")}, "", scratch.File("missing.PM") + ": no such file"},
      {{text}, "", text + " is not a profile file (.PM)"},
      {{folder}, "", "is a folder, not a profile file"},
      {{upper, lower}, "", "unexpected argument '" + lower + "'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const ParsedWindow parsed = Parse_Window_Arguments(c.args);
    // Paths are compared in full: ./ZB1-1.PM in the scratch folder must come back without the dot,
    // equal to the path Write returned.
    EXPECT_EQ(parsed.profile.value_or(""), c.profile);
    if (c.error.empty()) {
      EXPECT_EQ(parsed.error, "");
    } else {
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
  }
  // A word is a mistyped subcommand, a path is a file to open.
  EXPECT_FALSE(Is_Window_Argument("rnu"));
  EXPECT_FALSE(Is_Window_Argument("--verbose"));
  // The file need not exist to count as a window argument; that it is missing is then reported by
  // the parser and not as an unknown command.
  EXPECT_TRUE(Is_Window_Argument("missing.pm"));
  EXPECT_TRUE(Is_Window_Argument("./x"));
  EXPECT_TRUE(Is_Window_Argument("--settings=s.ini"));
}

TEST(WindowOptions, UnusableArgumentsExitTwoWithoutAWindow) {
  const vever::testing::TempFolder scratch("vever-window");
  const std::string text = scratch.Write("notes.txt", "x");
  const struct {
    std::string args, error;
  } cases[] = {
      {"--settings", "vever: --settings needs a value (see vever --help)\n"},
      {"'" + text + "'", "vever: " + text + " is not a profile file (.PM) (see vever --help)\n"},
      {"rnu", "vever: unknown command 'rnu' (see vever --help)\n"},
  };
  // The texts are compared whole, including the program name in front and the hint behind, because
  // this is what a user sees in the terminal.
  for (const auto& c : cases) {
    const std::string command = "'" VEVER_BINARY "' " + c.args + " 2>'" + scratch.File("err") + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2) << c.args;
    EXPECT_EQ(Slurp(scratch.File("err")), c.error);
  }
}

// The window's timer answers "PM_Refresh" = 1 in its store by setting it back to 0: seen in the
// file named on the command line, the window runs on that store and not on $VEVER_SETTINGS.
TEST(WindowOptions, WindowOpensOnTheNamedStore) {
  const vever::testing::TempFolder scratch("vever-window");
  const std::string store = scratch.File("named.ini");
  // Never written by the test, so if it exists at the end, the window has used the store from the
  // environment.
  const std::string other = scratch.File("other.ini");
  std::ofstream(store) << "[PMpath]\nPM_Refresh=1\n";
  // Everything the child needs is made before fork(): it only redirects and executes.
  std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen", "VEVER_SETTINGS=" + other,
                                       "HOME=" + scratch.Path(), "XDG_CONFIG_HOME=" + scratch.Path()};
  // The rest of the environment is passed on, but the four names set above are skipped: with two
  // entries of one name it would be open which of them the child sees.
  for (char** variable = environ; *variable; ++variable) {
    const std::string entry = *variable;
    const std::string name = entry.substr(0, entry.find('='));
    if (name != "QT_QPA_PLATFORM" && name != "VEVER_SETTINGS" && name != "HOME" && name != "XDG_CONFIG_HOME")
      environment.push_back(entry);
  }
  std::vector<char*> envp;
  // The pointers lead into the strings of the vector, so nothing may be added to it from here on.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // execve takes pointers to modifiable characters, hence the copies in place of literals.
  std::string binary = VEVER_BINARY, option = "--settings", path = store;
  char* argv[] = {binary.data(), option.data(), path.data(), nullptr};
  const int err = ::open(scratch.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(err, 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(err, STDERR_FILENO);
    ::execve(argv[0], argv, envp.data());
    ::_exit(127);
  }
  ::close(err);
  bool refreshed = false;
  int status = 0;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Looks at the store every 50 ms until the 0 appears, the child ends early or 30 seconds have
  // passed, so a quick machine does not wait and a hung window does not block the tests.
  while (!refreshed && !ended && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    refreshed = Slurp(store).find("PM_Refresh=0") != std::string::npos;
    // With WNOHANG, waitpid returns 0 while the child is running and its pid once it has ended.
    // The child is then reaped and its pid may be reused, so it must not be signalled or waited
    // for again; ended guards the steps below.
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
  }
  if (!ended) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, &status, 0);
  }
  EXPECT_TRUE(refreshed) << Slurp(store) << Slurp(scratch.File("err"));
  EXPECT_FALSE(std::filesystem::exists(other));
}

}  // namespace
}  // namespace vever::cli
