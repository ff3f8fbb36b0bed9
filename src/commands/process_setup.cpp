#include "commands/process_setup.h"

#include <filesystem>
#include <string>

#include "base/file_lookup.h"
#include "commands/command_table.h"
#include "context/support_paths.h"

namespace vever::commands {

const context::CommandRegistry& All_Commands() {
  static const context::CommandRegistry registry = [] {
    context::CommandRegistry all;
    Register_All_Commands(all);
    return all;
  }();
  return registry;
}

std::string Executable_Folder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path(error).string();
  return exe.parent_path().string();
}

std::string Installed_Support_Library(const std::string& program_folder) {
  const std::filesystem::path library =
      std::filesystem::path(program_folder) / ".." / "share" / "vever" / "support";
  return library.lexically_normal().string();
}

std::string Build_Support_Library(const std::string& program_folder) {
  // The build tree's root holds CMakeCache.txt; programs and test programs sit a few folders below.
  std::filesystem::path folder = std::filesystem::path(program_folder).lexically_normal();
  for (int up = 0; up < 4 && !folder.empty(); ++up, folder = folder.parent_path()) {
    if (base::File_Exists((folder / "CMakeCache.txt").string())) return (folder / "support" / "library").string();
    if (folder == folder.root_path()) break;
  }
  return {};
}

std::string Choose_Support_Library(const std::string& build_library, const std::string& program_folder) {
  const std::string installed = Installed_Support_Library(program_folder);
  if (base::Folder_Exists(installed) || !base::Folder_Exists(build_library)) return installed;
  return build_library;
}

std::string Default_Support_Library(const std::string& program_folder) {
  return Choose_Support_Library(Build_Support_Library(program_folder), program_folder);
}

std::vector<std::string> Prepare_Context(context::Context& ctx, const SupportChoice& support) {
  ctx.commands = &All_Commands();
  ctx.support_library = support.library;
  if (support.folder) {
    context::Use_Support_Folder(ctx, *support.folder);
  } else {
    context::Default_To_Support_Library(ctx, support.library);
  }
  return context::Support_Search_Path(ctx, support.library);
}

std::string Diagnostic_Line(const context::Diagnostic& diagnostic) {
  std::string line = diagnostic.step + ": " + diagnostic.reason;
  if (!diagnostic.file.empty()) line += " [" + diagnostic.file + "]";
  if (diagnostic.count > 1) line += " (" + std::to_string(diagnostic.count) + " times)";
  return line;
}

}  // namespace vever::commands
