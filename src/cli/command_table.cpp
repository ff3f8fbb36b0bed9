/*
 * Fills a command registry by passing it to the window, profile and borehole registration
 * functions in turn.
 */
#include "cli/command_table.h"

#include "borehole/borehole_commands.h"
#include "context/window_commands.h"
#include "profile/profile_commands.h"

namespace vever::cli {

void Register_All_Commands(context::CommandRegistry& registry) {
  (void)registry;
  context::Register_Window_Commands(registry);
  profile::Register_Profile_Commands(registry);
  borehole::Register_Borehole_Commands(registry);
}

}  // namespace vever::cli
