#pragma once
// vever run [options] COMMAND...: main-window commands in order on one drawing, headless.
#include <ostream>

#include "cli/subcommands.h"
#include "context/command_registry.h"
#include "context/context.h"

namespace vever::cli {

// The run with its standard output and error streams given, so tests drive it in-process. With
// `exiting` set (the program ends after the run), the drawing is left to the end of the process
// instead of being freed.
int Run_Run_Command(const Args& args, std::ostream& out, std::ostream& err, bool exiting = false);

void Print_Run_Help(const context::CommandRegistry& registry, std::ostream& out);

// Every control, one line each: name, tab, kind, caption, and its value as the run starts.
void Print_Control_List(const context::Context& ctx, std::ostream& out);

}  // namespace vever::cli
