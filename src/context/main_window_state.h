#pragma once
// The controls of frm_KR_pmt and WriteDc as the windows open, and the values the main window
// restores from the settings store when it starts.
#include <string>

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

}  // namespace vever::context
