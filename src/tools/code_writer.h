#pragma once
// The stratum-code writer of the window WriteDc: a main symbol with a subscript and a superscript,
// written at every point the user picks until a pick is cancelled.
#include "context/context.h"

namespace vever::tools {

inline constexpr const char* kCodePointPrompt = "请输入书写地层代号点：";

// WriteDc.Command1: h and w are read once, then one code per picked point.
void Click_Write_Code(context::Context& ctx);

// WriteDc.UpDown1(member): the height box steps by 1 ("0.0"), the width ratio by 0.05 ("0.00").
void Step_Code_Box(context::Context& ctx, int member, bool up);

}  // namespace vever::tools
