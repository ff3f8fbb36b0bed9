/*
 * Fills a registry with the program's commands by passing it to one registration function per
 * feature area.
 */
#include "commands/command_table.h"

#include "borehole/borehole_commands.h"
#include "check/check_commands.h"
#include "context/window_commands.h"
#include "interpret/interpret_command.h"
#include "legend/legend_commands.h"
#include "profile/profile_commands.h"
#include "sheet/sheet_commands.h"
#include "sheet/sheet_layout.h"
#include "tools/tool_commands.h"
#include "workbook/book_commands.h"

namespace vever::commands {

// An area that calls Run_Before on another area's command has to come after it, because Run_Before
// throws for a command not yet added. A second pass over the same registry throws at the first
// repeated name.
void Register_All_Commands(context::CommandRegistry& registry) {
  context::Register_Window_Commands(registry);
  profile::Register_Profile_Commands(registry);
  borehole::Register_Borehole_Commands(registry);
  legend::Register_Legend_Commands(registry);
  sheet::Register_Sheet_Commands(registry);
  sheet::Register_Layout_Command(registry);
  tools::Register_Tool_Commands(registry);
  interpret::Register_Interpret_Command(registry);
  check::Register_Check_Commands(registry);
  workbook::Register_Workbook_Commands(registry);
}

}  // namespace vever::commands
