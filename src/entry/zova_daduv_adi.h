#pragma once
// The automation class of the component VEVER.
#define VEVER_EXPORT __attribute__((visibility("default")))

namespace vever::entry {

class VEVER_EXPORT Zova_DADUV_adi {
 public:
  // Shows the single main window frm_KR_pmt, modeless, and returns at once. Needs a
  // QApplication; the host runs its event loop.
  void Draw_ZqPm_dwg();
};

}  // namespace vever::entry

// For a host that loads the library with dlopen: makes a QApplication when the host has none
// (then vever_run_event_loop runs it until the windows are closed) and calls Draw_ZqPm_dwg.
extern "C" {
VEVER_EXPORT void vever_draw_zqpm_dwg(void);
VEVER_EXPORT int vever_run_event_loop(void);
}
