#pragma once
#include <memory>
#include <optional>
#include <string>

class QApplication;

namespace vever::entry {

// The application object of the windows, for the host program, a host that loads the library,
// and tests alike.
std::unique_ptr<QApplication> Make_Application(int& argc, char** argv);

// `vever` without arguments: the host program that creates Zova_DADUV_adi, calls Draw_ZqPm_dwg
// and runs until the windows are closed; on the settings store `settings_path` when one is given,
// with the profile file `profile` selected in the main window when one is given.
int Run_Host_Program(int argc, char** argv, const std::optional<std::string>& settings_path = {},
                     const std::optional<std::string>& profile = {});

}  // namespace vever::entry
