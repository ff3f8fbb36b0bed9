/*
 * Works out the support folders of a run and the search path built from them. Separators are
 * normalized and trailing slashes dropped first, so that appending "/tq/", "/pat" or "/lin" does
 * not double a slash.
 */
#include "context/support_paths.h"

#include <algorithm>

#include "base/file_lookup.h"

namespace vever::context {

namespace {

// The size test keeps a lone "/" from shrinking to an empty string.
std::string Without_Trailing_Separator(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

void Add_Library(std::vector<std::string>& path, const std::string& folder) {
  if (folder.empty()) return;
  const std::string root = Without_Trailing_Separator(base::Normalize_Separators(folder));
  // Entries are compared exactly, and a repeat keeps its earlier, higher-priority place.
  for (const std::string& entry : {root, root + "/pat", root + "/lin"})
    if (std::find(path.begin(), path.end(), entry) == path.end()) path.push_back(entry);
}

}  // namespace

void Use_Support_Folder(Context& ctx, const std::string& folder) {
  const std::string root = Without_Trailing_Separator(base::Normalize_Separators(folder));
  ctx.sys_path_override = root;
  ctx.tq_path_override = root + "/tq/";
}

void Default_To_Support_Library(Context& ctx, const std::string& library) {
  if (library.empty()) return;
  const std::string root = Without_Trailing_Separator(base::Normalize_Separators(library));
  // The two folders are tested separately, so one that is already named survives while the other
  // gets its default.
  if (ctx.Sys_Path().empty()) ctx.sys_path_override = root;
  if (ctx.Tq_Path().empty()) ctx.tq_path_override = root + "/tq/";
}

std::vector<std::string> Support_Search_Path(const Context& ctx, const std::string& library) {
  std::vector<std::string> path;
  Add_Library(path, ctx.Sys_Path());
  Add_Library(path, library);
  return path;
}

}  // namespace vever::context
