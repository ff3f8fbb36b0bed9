#pragma once
// vever check --profile PM [--boreholes DIR] [--json] [--support DIR] [--tolerance M]
#include <ostream>

#include "cli/subcommands.h"

namespace vever::cli {

int Run_Check_Command(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace vever::cli
