#pragma once
// The arguments of `vever` when it opens the windows: `vever [--settings FILE]`.
#include <optional>
#include <string>

#include "cli/subcommands.h"

namespace vever::cli {

struct ParsedWindow {
  std::optional<std::string> settings;  // the store of the window; none: the default store
  std::string error;                    // why the arguments are unusable; empty when they are usable
};

ParsedWindow Parse_Window_Arguments(const Args& args);

}  // namespace vever::cli
