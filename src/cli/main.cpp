/*
 * Picks what the program does from its first argument. No argument starts the host program, a
 * known word runs that sub-command with the remaining arguments, and a window option starts the
 * host program with the parsed settings and profile. Anything else is an error with exit status 2,
 * and a sub-command's result becomes the exit status of the process.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cadhost/dxf/dxf_writer.h"
#include "cli/subcommands.h"
#include "cli/window_options.h"
#include "entry/host_program.h"
#include "vever_version.h"

int main(int argc, char** argv) {
  using namespace vever::cli;
  // Set before any dispatch so that it holds for every path that may write a DXF.
  vever::cadhost::Set_Program_Comment(vever::kVersionText);
  if (argc < 2) return vever::entry::Run_Host_Program(argc, argv);
  const std::string command = argv[1];
  // The check on argc above guarantees argv[1], so argv + 2 is at most the end of the array.
  const Args args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h" || command == "help") {
    Print_Usage();
    return 0;
  }
  if (command == "--version") {
    std::printf("%s\n", vever::kVersionText);
    return 0;
  }
  if (command == "settings") return Run_Settings_Command(args);
  if (command == "run") return Run_Run_Command(args);
  if (command == "render") return Run_Render_Command(args);
  if (command == "import") return Run_Import_Command(args);
  if (command == "export-book") return Run_Export_Book_Command(args);
  if (command == "book-template") return Run_Book_Template_Command(args);
  if (command == "check") return Run_Check_Command(args);
  if (command == "batch") return Run_Batch_Command(args);
  // After the subcommands, so a file named like one does not hide it.
  if (Is_Window_Argument(command)) {
    // Starts at argv + 1, unlike args, because here the first argument is itself an option to be
    // parsed.
    const ParsedWindow window = Parse_Window_Arguments(Args(argv + 1, argv + argc));
    if (!window.error.empty()) {
      std::fprintf(stderr, "vever: %s (see vever --help)\n", window.error.c_str());
      return 2;
    }
    int qt_argc = 1;  // the options are ours, none for the toolkit
    return vever::entry::Run_Host_Program(qt_argc, argv, window.settings, window.profile);
  }
  std::fprintf(stderr, "vever: unknown command '%s' (see vever --help)\n", command.c_str());
  return 2;
}
