#pragma once
#include "context/command_registry.h"

namespace vever::tools {

// The drafting tools: stratum-code writer (WriteDc), coordinate grid, adit sheet, terrain export.
void Register_Tool_Commands(context::CommandRegistry& registry);

}  // namespace vever::tools
