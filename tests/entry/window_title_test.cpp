// The title a window manager shows is the window's caption alone. Only a real X server shows what
// the platform sends, so under the offscreen platform the test runs itself again under xvfb-run.
#include <QGuiApplication>
#include <QTest>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "context/main_window_state.h"
#include "entry_fixture.h"

namespace vever::entry {
namespace {

std::string Output_Of(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  ::pclose(pipe);
  return output;
}

// The title as the window manager reads it, e.g. _NET_WM_NAME(UTF8_STRING) = "text".
std::string Window_Manager_Title(const QWidget& window) {
  const std::string line = Output_Of("xprop -id " + std::to_string(window.winId()) + " _NET_WM_NAME 2>&1");
  const auto first = line.find('"');
  const auto last = line.rfind('"');
  if (first == std::string::npos || last == first) return "(no title: " + line + ")";
  return line.substr(first + 1, last - first - 1);
}

class WindowTitleTest : public testing::EntryTest {};

TEST_F(WindowTitleTest, WindowManagerGetsTheCaptionAlone) {
  if (QGuiApplication::platformName() != "xcb") {
    if (Output_Of("command -v xvfb-run >/dev/null && command -v xprop >/dev/null && echo found") != "found\n")
      GTEST_SKIP() << "needs xvfb-run and xprop";
    const std::string command = "xvfb-run -a -s '-screen 0 1600x1000x24' env QT_QPA_PLATFORM=xcb '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=WindowTitleTest.* 2>&1";
    const std::string output = Output_Of(command + "; echo status=$?");
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_NE(output.find("status=0"), std::string::npos) << output;
    return;
  }
  Open();
  component->Host().Start();
  QWidget* drawing = component->Host().Window();
  ASSERT_NE(drawing, nullptr);
  drawing->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(drawing));
  EXPECT_EQ(Window_Manager_Title(Window()), context::kMainWindowCaption);
  EXPECT_EQ(Window_Manager_Title(*drawing), drawing->windowTitle().toStdString());
}

}  // namespace
}  // namespace vever::entry
