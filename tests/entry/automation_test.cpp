/*
 * Checks how a host program meets the component: through the automation object, through symbols
 * looked up in the loaded library, and through the end of the Qt application. The first test works
 * on the component shared by the whole process, so its window outlives the automation object that
 * opened it. The quit test builds a component of its own through the fixture.
 */
#include <dlfcn.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "entry/component.h"
#include "entry/zova_daduv_adi.h"
#include "entry_fixture.h"

namespace vever::entry {
namespace {

TEST(AutomationTest, DrawZqPmDwgShowsOneMainWindowPerProcess) {
  testing::Ensure_Widget_Application();
  // The process id in the name keeps test processes running side by side off each other's
  // settings.
  const auto settings =
      std::filesystem::temp_directory_path() / ("vever-automation-" + std::to_string(::getpid()) + ".ini");
  ::setenv("VEVER_SETTINGS", settings.c_str(), 1);
  Zova_DADUV_adi().Draw_ZqPm_dwg();
  MainWindow* window = Component::Process().Main_Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->objectName(), "frm_KR_pmt");
  // A second, separate automation object must find the window of the first.
  Zova_DADUV_adi().Draw_ZqPm_dwg();
  EXPECT_EQ(Component::Process().Main_Window(), window);
  // The component's folder is where the library file is.
  EXPECT_TRUE(std::filesystem::exists(Component::Process().Options().component_folder + "/libVEVER.so"));
  window->close();
  std::filesystem::remove(settings);
}

TEST(AutomationTest, EntryPointsForADlopenHostAreExported) {
  void* library = dlopen("libVEVER.so", RTLD_NOW | RTLD_NOLOAD);
  // RTLD_NOLOAD loads nothing: it gives a handle only if the library is already in the process.
  // The handle still counts as a reference, hence the dlclose at the end.
  ASSERT_NE(library, nullptr) << dlerror();
  EXPECT_NE(dlsym(library, "vever_draw_zqpm_dwg"), nullptr);
  EXPECT_NE(dlsym(library, "vever_run_event_loop"), nullptr);
  dlclose(library);
}

class QuitTest : public testing::EntryTest {};

TEST_F(QuitTest, WindowsGoBeforeTheApplicationEnds) {
  Open();
  component->Host().Start();
  ASSERT_NE(component->Main_Window(), nullptr);
  // The quit is queued to run inside exec; called before the loop starts, it would have no effect.
  QTimer::singleShot(0, [] { QApplication::quit(); });
  QApplication::exec();
  EXPECT_EQ(component->Main_Window(), nullptr);
  EXPECT_EQ(component->Host().Window(), nullptr);
  ASSERT_NE(component->Host().Running(), nullptr);
  EXPECT_EQ(component->Host().Running()->Documents().Count(), 1);  // the drawings stay
}

}  // namespace
}  // namespace vever::entry
