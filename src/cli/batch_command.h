#pragma once
// vever batch, with its streams and the program each worker runs given, so tests drive it
// in-process while the workers are the real program.
#include <ostream>
#include <string>

#include "cli/subcommands.h"

namespace vever::cli {

int Run_Batch_Command(const Args& args, std::ostream& out, std::ostream& err, const std::string& program);

}  // namespace vever::cli
