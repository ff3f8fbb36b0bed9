#include "entry/host_program.h"

#include <cstdio>

namespace vever::entry {

int Run_Host_Program(int, char**) {
  std::fprintf(stderr, "vever: the main window is not available in this build yet\n");
  return 2;
}

}  // namespace vever::entry
