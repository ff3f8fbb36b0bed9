#pragma once
#include "context/command_registry.h"

namespace vever::commands {

// Registers every command of the main window and of WriteDc, in one place for the window and
// the command line.
void Register_All_Commands(context::CommandRegistry& registry);

}  // namespace vever::commands
