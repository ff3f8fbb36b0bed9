#pragma once
// The buttons of the sheet: title-block boxes, sheet frame, drawing title.
#include "context/command_registry.h"

namespace vever::sheet {

void Register_Sheet_Commands(context::CommandRegistry& registry);

}  // namespace vever::sheet
