#include "base/file_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "base/text_codec.h"

namespace vever::base {

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The entry of the folder whose name equals name ignoring ASCII case; the first in byte order
// when several do, so the choice does not depend on the directory's order.
std::optional<std::string> Match_In_Folder(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::nullopt;
  std::vector<std::string> matches;
  while (const dirent* entry = readdir(dir)) {
    if (Equal_Ignoring_Case(entry->d_name, name)) matches.emplace_back(entry->d_name);
  }
  closedir(dir);
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

std::vector<std::string> Split_Components(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    const auto end = slash == std::string::npos ? path.size() : slash;
    if (end > start) parts.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Walks the components, matching each one ignoring case where it does not exist as written.
// With keep_last the final component is taken as written (a new file in an existing folder).
std::optional<std::string> Resolve_Components(const std::string& path, bool keep_last) {
  const auto parts = Split_Components(path);
  if (parts.empty()) return std::nullopt;
  std::string current = path.front() == '/' ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    const std::string exact = Join(current, part);
    const bool last = i + 1 == parts.size();
    if (last && keep_last) return exact;
    if (part == "." || part == ".." || Exists(exact)) {
      current = exact;
      continue;
    }
    const auto match = Match_In_Folder(current, part);
    if (!match) return std::nullopt;
    current = Join(current, *match);
  }
  return current;
}

}  // namespace

std::string Normalize_Separators(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::optional<std::string> Find_File(std::string_view path) {
  const std::string normal = Normalize_Separators(path);
  if (normal.empty()) return std::nullopt;
  if (Exists(normal)) return normal;
  return Resolve_Components(normal, false);
}

bool File_Exists(std::string_view path) {
  const auto found = Find_File(path);
  struct stat st;
  return found && stat(found->c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool Folder_Exists(std::string_view path) {
  const auto found = Find_File(path);
  struct stat st;
  return found && stat(found->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Resolve_Path(std::string_view path) {
  std::string normal = Normalize_Separators(path);
  if (auto found = Find_File(normal)) return *found;
  if (auto in_folder = Resolve_Components(normal, true)) return *in_folder;
  return normal;
}

}  // namespace vever::base
