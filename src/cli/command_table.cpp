#include "cli/command_table.h"

#include "borehole/borehole_commands.h"

namespace vever::cli {

void Register_All_Commands(context::CommandRegistry& registry) {
  (void)registry;
  borehole::Register_Borehole_Commands(registry);
}

}  // namespace vever::cli
