#pragma once
// The main window's own commands and click behaviour, which draw nothing: the buttons without an
// action, the "全部钻孔" option, the step buttons, the paper-size choice and the select-all boxes.
#include "context/command_registry.h"

namespace vever::context {

void Register_Window_Commands(CommandRegistry& registry);

}  // namespace vever::context
