#pragma once
// The borehole buttons of the main window: "绘制钻孔参数" (Command4), "一次绘图" (Command1), and
// the option "单个钻孔" (zp_zkf(1)) that fills the hole list Combo2.
#include <optional>

#include "context/command_registry.h"
#include "context/context.h"

namespace vever::borehole {

void Click_Command4(context::Context& ctx);
void Click_Command1(context::Context& ctx);
// The choice handler of the option array zp_zkf; member 1 fills Combo2.
void Click_Zp_Zkf(context::Context& ctx, int index);

// The hole of the one-hole mode: the item selected in Combo2; when none is selected (or the list
// no longer matches the data set), the hole whose name is the text of Combo2; else none.
std::optional<int> Selected_Hole(const context::Context& ctx);

void Register_Borehole_Commands(context::CommandRegistry& registry);

}  // namespace vever::borehole
