#include "entry/zova_daduv_adi.h"

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "entry/component.h"
#include "entry_fixture.h"

namespace vever::entry {
namespace {

TEST(AutomationTest, DrawZqPmDwgShowsOneMainWindowPerProcess) {
  testing::Ensure_Widget_Application();
  const auto settings = std::filesystem::temp_directory_path() / ("vever-automation-" + std::to_string(::getpid()) + ".ini");
  ::setenv("VEVER_SETTINGS", settings.c_str(), 1);
  Zova_DADUV_adi().Draw_ZqPm_dwg();
  MainWindow* window = Component::Process().Main_Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->objectName(), "frm_KR_pmt");
  Zova_DADUV_adi().Draw_ZqPm_dwg();
  EXPECT_EQ(Component::Process().Main_Window(), window);
  // The component's folder is where the library file is.
  EXPECT_TRUE(std::filesystem::exists(Component::Process().Options().component_folder + "/libVEVER.so"));
  window->close();
  std::filesystem::remove(settings);
}

}  // namespace
}  // namespace vever::entry
