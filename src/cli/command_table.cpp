#include "cli/command_table.h"

namespace vever::cli {

void Register_All_Commands(context::CommandRegistry& registry) {
  (void)registry;
}

}  // namespace vever::cli
