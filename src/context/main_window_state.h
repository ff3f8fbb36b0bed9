#pragma once
// The controls of frm_KR_pmt and WriteDc as the windows open, and the values the main window
// restores from the settings store when it starts.
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "context/control_state.h"

namespace vever::context {

class Context;

inline constexpr const char* kMainWindowCaption = "工程地质剖面图    Velmora";
inline constexpr const char* kWriteDcCaption = "书写地层代号";

// Every control with its kind, tab, caption, design-time text, list items and check/option state.
ControlState Build_Default_Controls();

// The start-up of the main window without its browser: txt_zppath from "pmpath1" and "pmName",
// txt_zkpath from "Zkpath1", the paper-size list with the paper step, Text7(0) from "gchname",
// Text7(4) from "TH", and Combo3 on "黄海高程". `component_folder` stands in for the settings
// that default to the program's own folder.
void Restore_Start_Up_Values(Context& ctx, const std::string& component_folder);

// A control as the user sees it in the window.
struct ShownControl {
  std::string name;
  std::string place;            // the caption of its tab, kWriteDcCaption for WriteDc, "" elsewhere
  std::string caption;          // its own; for a box or list without one, the caption of its label
  bool is_field_label = false;  // a label whose caption names the box after it
};

// Every control in the order of the table. A box or list takes the caption of the label just
// before it on the same tab, as the window sets them side by side.
std::vector<ShownControl> Controls_As_Shown(const ControlState& state);

// The control a user means by `text`: a control name; else a caption (see Caption_Key) that
// names one control; else "TAB/CAPTION", a caption on that tab or window. Fails for an unknown
// text, and for a caption that names several controls, listing them with their tabs.
base::Status Resolve_Control(const ControlState& state, std::string_view text, std::string& name);

// A caption compared as the user reads it: without white space (spaced-out captions such as
// "存    盘" read "存盘"), without accelerator marks ("&"; "&&" is a literal "&"), without a
// trailing colon or semicolon (half or full width), ASCII letters in lower case.
std::string Caption_Key(std::string_view caption);

}  // namespace vever::context
