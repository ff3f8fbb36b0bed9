#pragma once
// What the windows and the command line each do before the first command runs: the command table
// behind ctx.commands, the support library, the CAD host's search path.
#include <optional>
#include <string>
#include <vector>

#include "context/command_registry.h"
#include "context/context.h"

namespace vever::commands {

// Every command of the program, registered on first use; the table is the same for every Context.
const context::CommandRegistry& All_Commands();

// The folder of the running executable; the working folder when the system cannot say.
std::string Executable_Folder();

// The support library installed beside a program whose executable or component library is in
// `program_folder` (bin/ or lib/ of the installation): <program_folder>/../share/vever/support.
std::string Installed_Support_Library(const std::string& program_folder);

// The support library of the build tree that `program_folder` lies in (build/src/cli,
// build/tests, …): build/support/library; empty outside a build tree.
std::string Build_Support_Library(const std::string& program_folder);

// The installed library beside the program when it exists; else `build_library` when that
// exists (a run from the build tree); else the installed path, whose absence the commands report.
std::string Choose_Support_Library(const std::string& build_library, const std::string& program_folder);

// Choose_Support_Library for the build tree the program runs from, found relative to the program,
// so no build or install path is compiled in.
std::string Default_Support_Library(const std::string& program_folder);

// The entry page of the user's guide installed beside the program:
// <program_folder>/../share/doc/vever/README.md.
std::string Installed_Guide(const std::string& program_folder);

// The guide of the source tree whose build tree `program_folder` lies in (<source>/docs/README.md,
// the source folder as the build tree's cache names it); empty outside a build tree.
std::string Build_Guide(const std::string& program_folder);

// The installed guide when it exists; else the source tree's when it exists; else the installed
// path, which Help then names as missing.
std::string Default_Guide(const std::string& program_folder);

struct SupportChoice {
  std::string library;                // the bundled support library
  std::optional<std::string> folder;  // syspath and tqpath for this run only (--support DIR)
};

// ctx.commands is All_Commands(), ctx.support_library is the chosen library, and syspath and
// tqpath are the given folder, else they point into the library unless a setting names them.
// Returns the search path of the CAD host for patterns and linetypes.
std::vector<std::string> Prepare_Context(context::Context& ctx, const SupportChoice& support);

// Prepare_Context, and `host` (the drawing window or the headless host) searches its path.
template <typename Host>
void Set_Up_Process(context::Context& ctx, Host& host, const SupportChoice& support) {
  host.Set_Support_Paths(Prepare_Context(ctx, support));
}

// "step: reason [file]", the brackets left out when the diagnostic names no file.
std::string Diagnostic_Line(const context::Diagnostic& diagnostic);

}  // namespace vever::commands
