/*
 * Decides whether the command line asks for the windows and, if so, turns it into a settings path
 * and a profile path. Is_Window_Argument looks at the first argument alone, and
 * Parse_Window_Arguments then checks them all and stops at the first unusable one.
 */
#include "cli/window_options.h"

#include <filesystem>

namespace vever::cli {

namespace fs = std::filesystem;

namespace {

bool Has_Profile_Extension(const std::string& path) {
  const std::string extension = fs::path(path).extension().string();
  // Setting bit 0x20 lowers an ASCII letter ('P' 0x50 becomes 'p' 0x70), so .PM, .pm and .Pm all
  // match.
  return extension.size() == 3 && extension[0] == '.' && (extension[1] | 0x20) == 'p' &&
         (extension[2] | 0x20) == 'm';
}

// A path rather than a word: the word would be a mistyped subcommand or option.
bool Names_A_File(const std::string& arg) {
  // With an error_code the file system calls report false instead of throwing on a path that
  // cannot be examined.
  std::error_code error;
  return !arg.starts_with("-") &&
         (arg.find('/') != std::string::npos || Has_Profile_Extension(arg) || fs::exists(arg, error));
}

// The profile file as the window selects it, or why it cannot be opened.
std::string Check_Profile(const std::string& path) {
  std::error_code error;
  // Asked before exists, which is also true for a folder and would let it through to a less
  // fitting message.
  if (fs::is_directory(path, error)) return path + " is a folder, not a profile file (.PM)";
  if (!fs::exists(path, error)) return path + ": no such file";
  if (!Has_Profile_Extension(path)) return path + " is not a profile file (.PM)";
  return {};
}

}  // namespace

ParsedWindow Parse_Window_Arguments(const Args& args) {
  ParsedWindow parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (args[i].starts_with("--settings=")) {
      value = args[i].substr(std::string_view("--settings=").size());
    } else if (args[i] == "--settings") {
      if (i + 1 >= args.size()) return {std::nullopt, std::nullopt, "--settings needs a value"};
      value = args[++i];
    } else if (Names_A_File(args[i]) && !parsed.profile) {
      if (std::string why = Check_Profile(args[i]); !why.empty()) return {std::nullopt, std::nullopt, why};
      std::error_code error;
      parsed.profile = fs::absolute(args[i], error).lexically_normal().string();
      // Skips the checks below, which concern the --settings value.
      continue;
    } else {
      // A second file also ends up here, since the branch above accepts one profile.
      return {std::nullopt, std::nullopt, "unexpected argument '" + args[i] + "'"};
    }
    if (value.empty()) return {std::nullopt, std::nullopt, "--settings needs a non-empty value"};
    std::error_code error;
    if (std::filesystem::is_directory(value, error))
      return {std::nullopt, std::nullopt, "--settings: " + value + " is a folder, not a settings file"};
    parsed.settings = value;
  }
  return parsed;
}

bool Is_Window_Argument(const std::string& first) {
  return first.starts_with("--settings") || Names_A_File(first);
}

}  // namespace vever::cli
