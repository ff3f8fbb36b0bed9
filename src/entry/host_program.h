#pragma once

namespace vever::entry {

// `vever` without arguments: the host program that creates Zova_DADUV_adi, calls Draw_ZqPm_dwg
// and runs until the windows are closed.
int Run_Host_Program(int argc, char** argv);

}  // namespace vever::entry
