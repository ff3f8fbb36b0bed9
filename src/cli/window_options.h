#pragma once
// The arguments of `vever` when it opens the windows: `vever [--settings FILE] [PROFILE.PM]`.
#include <optional>
#include <string>

#include "cli/subcommands.h"

namespace vever::cli {

struct ParsedWindow {
  std::optional<std::string> settings;  // the store of the window; none: the default store
  std::optional<std::string> profile;   // the .PM file to select, absolute; none: the stored one
  std::string error;                    // why the arguments are unusable; empty when they are usable
};

ParsedWindow Parse_Window_Arguments(const Args& args);

// Whether `vever ARG ...` opens the windows (an option of theirs or a file to open) rather than
// naming a subcommand: the file managers start us with the file as the only argument.
bool Is_Window_Argument(const std::string& first);

}  // namespace vever::cli
