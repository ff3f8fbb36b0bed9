#include "entry/host_program.h"

#include <QApplication>

#include "entry/component.h"
#include "entry/zova_daduv_adi.h"
#include "hostgui/window_host.h"

namespace vever::entry {

std::unique_ptr<QApplication> Make_Application(int& argc, char** argv) {
  // No application display name: the platform would append it to every window title, and the
  // captions are the windows' own text.
  return std::make_unique<QApplication>(argc, argv);
}

int Run_Host_Program(int argc, char** argv, const std::optional<std::string>& settings_path,
                     const std::optional<std::string>& profile) {
  const std::unique_ptr<QApplication> app = Make_Application(argc, argv);
  if (settings_path) {
    ComponentOptions options = Component::Default_Options();
    options.settings_path = *settings_path;
    Component::Start_Process(std::move(options));
  }
  // The drawing window first, so the main window opens in front of it.
  Component::Process().Host().Start();
  Zova_DADUV_adi().Draw_ZqPm_dwg();
  if (profile) Component::Process().Main_Window()->Open_Profile(*profile);
  return QApplication::exec();
}

}  // namespace vever::entry
