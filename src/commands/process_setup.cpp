/*
 * Finds the support library and the guide relative to the running program and wires a Context for
 * its first command. Each lookup prefers the installed copy and falls back to the build tree,
 * which is recognised by its CMakeCache.txt; when neither exists the installed path is returned
 * anyway. Prepare_Context then attaches the shared command table and settles the support folders
 * before it asks for the search path.
 */
#include "commands/process_setup.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/file_lookup.h"
#include "commands/command_table.h"
#include "context/support_paths.h"

namespace vever::commands {

const context::CommandRegistry& All_Commands() {
  // The lambda fills the table once, on the first call, and the static keeps it in place
  // afterwards, so pointers to it such as ctx.commands stay valid.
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
  // Passing the error code again keeps current_path from throwing; if that fails too, the result
  // is an empty string.
  if (error) return std::filesystem::current_path(error).string();
  return exe.parent_path().string();
}

std::string Installed_Support_Library(const std::string& program_folder) {
  const std::filesystem::path library =
      std::filesystem::path(program_folder) / ".." / "share" / "vever" / "support";
  // Folds ".." in the text alone, without touching the disk: /opt/v/bin gives
  // /opt/v/share/vever/support even when that folder does not exist.
  return library.lexically_normal().string();
}

namespace {

// The root of the build tree `program_folder` lies in: the folder holding CMakeCache.txt, a few
// folders up from the programs and test programs; empty outside a build tree.
std::filesystem::path Build_Tree_Root(const std::string& program_folder) {
  std::filesystem::path folder = std::filesystem::path(program_folder).lexically_normal();
  // Looks in at most four folders, the starting one included: from /b/src/cli it tries /b/src/cli,
  // /b/src and /b. The root folder is its own parent, so the break below is what ends the climb
  // there.
  for (int up = 0; up < 4 && !folder.empty(); ++up, folder = folder.parent_path()) {
    if (base::File_Exists((folder / "CMakeCache.txt").string())) return folder;
    if (folder == folder.root_path()) break;
  }
  return {};
}

// The source folder a build tree was configured from, as its cache names it.
std::string Source_Folder_Of(const std::filesystem::path& build_root) {
  constexpr std::string_view kKey = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  std::ifstream cache(build_root / "CMakeCache.txt");
  for (std::string line; std::getline(cache, line);) {
    // getline leaves the carriage return of a CRLF file on the line, and it would otherwise become
    // part of the folder name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // With a start position of 0, rfind matches at the beginning of the line or not at all.
    if (line.rfind(kKey, 0) == 0) return line.substr(kKey.size());
  }
  return {};
}

}  // namespace

std::string Build_Support_Library(const std::string& program_folder) {
  const std::filesystem::path root = Build_Tree_Root(program_folder);
  return root.empty() ? std::string() : (root / "support" / "library").string();
}

std::string Choose_Support_Library(const std::string& build_library, const std::string& program_folder) {
  std::string installed = Installed_Support_Library(program_folder);
  // The build library wins in one case: it exists and the installed one does not.
  if (base::Folder_Exists(installed) || !base::Folder_Exists(build_library)) return installed;
  return build_library;
}

std::string Default_Support_Library(const std::string& program_folder) {
  return Choose_Support_Library(Build_Support_Library(program_folder), program_folder);
}

std::string Installed_Guide(const std::string& program_folder) {
  const std::filesystem::path guide =
      std::filesystem::path(program_folder) / ".." / "share" / "doc" / "vever" / "README.md";
  return guide.lexically_normal().string();
}

std::string Build_Guide(const std::string& program_folder) {
  const std::filesystem::path root = Build_Tree_Root(program_folder);
  if (root.empty()) return {};
  const std::string source = Source_Folder_Of(root);
  return source.empty() ? std::string() : (std::filesystem::path(source) / "docs" / "README.md").string();
}

std::string Default_Guide(const std::string& program_folder) {
  std::string installed = Installed_Guide(program_folder);
  if (base::File_Exists(installed)) return installed;
  const std::string built = Build_Guide(program_folder);
  return !built.empty() && base::File_Exists(built) ? built : installed;
}

std::vector<std::string> Prepare_Context(context::Context& ctx, const SupportChoice& support) {
  ctx.commands = &All_Commands();
  ctx.support_library = support.library;
  // A folder given for this run takes the place of the library defaults. Either branch has to run
  // before the search path is built from ctx below.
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
