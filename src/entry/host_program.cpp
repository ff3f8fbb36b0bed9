#include "entry/host_program.h"

#include <QApplication>

#include "entry/component.h"
#include "entry/zova_daduv_adi.h"
#include "hostgui/window_host.h"

namespace vever::entry {

int Run_Host_Program(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("Vever");
  // The drawing window first, so the main window opens in front of it.
  Component::Process().Host().Start();
  Zova_DADUV_adi().Draw_ZqPm_dwg();
  return QApplication::exec();
}

}  // namespace vever::entry
