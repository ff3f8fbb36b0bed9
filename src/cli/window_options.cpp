#include "cli/window_options.h"

#include <filesystem>

namespace vever::cli {

ParsedWindow Parse_Window_Arguments(const Args& args) {
  ParsedWindow parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (args[i].starts_with("--settings=")) {
      value = args[i].substr(std::string_view("--settings=").size());
    } else if (args[i] == "--settings") {
      if (i + 1 >= args.size()) return {std::nullopt, "--settings needs a value"};
      value = args[++i];
    } else {
      return {std::nullopt, "unexpected argument '" + args[i] + "'"};
    }
    if (value.empty()) return {std::nullopt, "--settings needs a non-empty value"};
    std::error_code error;
    if (std::filesystem::is_directory(value, error))
      return {std::nullopt, "--settings: " + value + " is a folder, not a settings file"};
    parsed.settings = value;
  }
  return parsed;
}

}  // namespace vever::cli
