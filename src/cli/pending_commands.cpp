// Sub-commands whose implementation has not landed yet answer with a usage error.
#include <cstdio>

#include "cli/subcommands.h"

namespace vever::cli {

int Run_Run_Command(const Args&) { std::fprintf(stderr, "vever run: not built yet\n"); return 2; }
int Run_Render_Command(const Args&) { std::fprintf(stderr, "vever render: not built yet\n"); return 2; }

}  // namespace vever::cli
