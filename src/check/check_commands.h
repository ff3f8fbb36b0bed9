#pragma once
// The data check in the main window: the button cmd_jc, and the check before the one-pass drawing
// when the box chk_jc is set.
#include "check/data_check.h"
#include "context/command_registry.h"
#include "context/context.h"

namespace vever::check {

inline constexpr const char* kCheckButton = "cmd_jc";
inline constexpr const char* kCheckBeforeDrawing = "chk_jc";
// The collar tolerance in the settings store (metres).
inline constexpr const char* kToleranceSection = "check";
inline constexpr const char* kToleranceKey = "collar_tolerance";

// The data set of txt_zppath and txt_zkpath, the host's support path and the stored tolerance.
CheckOptions Check_Options_Of(const context::Context& ctx);

// cmd_jc: after the path check, checks the data set and shows the findings (an empty list too).
void Click_Check_Button(context::Context& ctx);

// With chk_jc set: checks the data set and shows its findings when there are any; with errors,
// asks whether to draw anyway. True when the drawing is to go on. Without a .PM file the check is
// left to the drawing's own messages.
bool Check_Before_Drawing(context::Context& ctx);

// cmd_jc (alias "check") and the check before Command1; after the drawing commands are registered.
void Register_Check_Commands(context::CommandRegistry& registry);

}  // namespace vever::check
