#include "entry/zova_daduv_adi.h"

#include <QApplication>

#include "cadhost/dxf/dxf_writer.h"
#include "entry/component.h"
#include "entry/host_program.h"
#include "vever_version.h"

namespace vever::entry {

void Zova_DADUV_adi::Draw_ZqPm_dwg() { Component::Process().Show_Main_Window(); }

}  // namespace vever::entry

namespace {

void Ensure_Application() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "vever";
  static char* argv[] = {name, nullptr};
  // Lives as long as the process: a host that loaded us owns no application object.
  static QApplication* const application = vever::entry::Make_Application(argc, argv).release();
  (void)application;
}

}  // namespace

extern "C" {

void vever_draw_zqpm_dwg(void) {
  Ensure_Application();
  vever::cadhost::Set_Program_Comment(vever::kVersionText);
  vever::entry::Zova_DADUV_adi().Draw_ZqPm_dwg();
}

int vever_run_event_loop(void) {
  if (!QApplication::instance()) return 1;
  return QApplication::exec();
}
}
