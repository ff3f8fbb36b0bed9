#include "base/file_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "base/read_cache.h"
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

std::optional<std::string> Find_On_Disk(const std::string& path) {
  if (Exists(path)) return path;
  return Resolve_Components(path, false);
}

// The folder and the last component of a path as Find_Listed splits it.
struct SplitPath {
  std::string_view folder;
  std::string_view leaf;
};
SplitPath Split_Last(std::string_view path) {
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return {"", path};
  return {slash == 0 ? path.substr(0, 1) : path.substr(0, slash), path.substr(slash + 1)};
}

// The match of leaf in the listing of real_folder, for the path as spelled in folder.
std::optional<std::string> Match_In_Listing(const FolderListing& listing, std::string&& path,
                                            std::string_view folder, std::string_view real_folder,
                                            std::string_view leaf) {
  if (listing.names.Contains(leaf)) {
    if (real_folder == folder) return std::move(path);
    return Join(std::string(real_folder), std::string(leaf));
  }
  const auto match = listing.Match_Lower(To_Lower_Ascii(leaf));
  if (!match) return std::nullopt;
  return Join(std::string(real_folder), std::string(*match));
}

std::optional<std::string> Find_Listed(ReadCache& cache, std::string path);

// A folder that cannot be listed as spelled is itself looked up ignoring case.
std::optional<std::string> Find_In_Other_Folder(ReadCache& cache, const std::string& path,
                                                std::string_view folder, std::string_view leaf) {
  if (folder.empty() || folder == "/") return std::nullopt;
  const auto found_folder = Find_Listed(cache, std::string(folder));
  if (!found_folder) return std::nullopt;
  const FolderListing* listing = cache.Listing(*found_folder);
  if (!listing) return std::nullopt;
  return Match_In_Listing(*listing, std::string(path), folder, *found_folder, leaf);
}

// With a cache in force: the path through the listings of its folders, each folder listed once
// per command (the lookups of a drawing's hole files are by name in the one listing of their folder).
std::optional<std::string> Find_Listed(ReadCache& cache, std::string path) {
  const auto [folder, leaf] = Split_Last(path);
  if (leaf.empty() || leaf == "." || leaf == "..") return Find_On_Disk(path);
  if (const FolderListing* listing = cache.Listing(folder))
    return Match_In_Listing(*listing, std::move(path), folder, folder, leaf);
  if (const auto* known = cache.Find_Found(path)) return *known;
  return cache.Keep_Found(path, Find_In_Other_Folder(cache, path, folder, leaf));
}

// The listed type of an existing path, when the listing knows it (not for links).
std::optional<bool> Listed_As_Folder(ReadCache& cache, std::string_view found) {
  const auto slash = found.rfind('/');
  if (slash == std::string_view::npos || slash + 1 == found.size()) return std::nullopt;
  const FolderListing* listing = cache.Listing(slash == 0 ? found.substr(0, 1) : found.substr(0, slash));
  if (!listing) return std::nullopt;
  const unsigned char* type = listing->names.Find(found.substr(slash + 1));
  if (!type) return std::nullopt;
  if (*type == DT_DIR) return true;
  if (*type == DT_REG) return false;
  return std::nullopt;
}

bool Is_Folder(const std::string& found, bool* exists) {
  if (ReadCache* cache = Current_Read_Cache()) {
    if (const auto folder = Listed_As_Folder(*cache, found)) {
      *exists = true;
      return *folder;
    }
  }
  struct stat st;
  *exists = stat(found.c_str(), &st) == 0;
  return *exists && S_ISDIR(st.st_mode);
}

}  // namespace

std::string Normalize_Separators(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::optional<std::string> Find_File(std::string_view path) {
  std::string normal = Normalize_Separators(path);
  if (normal.empty()) return std::nullopt;
  if (ReadCache* cache = Current_Read_Cache()) return Find_Listed(*cache, std::move(normal));
  return Find_On_Disk(normal);
}

std::vector<std::string> Files_Beside(std::string_view path,
                                      const std::function<bool(std::string_view)>& take) {
  std::vector<std::string> files;
  ReadCache* cache = Current_Read_Cache();
  if (!cache) return files;
  const std::string normal = Normalize_Separators(path);
  const FolderListing* listing = cache->Listing(Split_Last(normal).folder);
  if (!listing) return files;
  // A name asked as listed gives the path as spelled: its folder part, then the name.
  const auto slash = normal.rfind('/');
  const std::string_view prefix =
      std::string_view(normal).substr(0, slash == std::string::npos ? 0 : slash + 1);
  listing->names.For_Each([&](std::string_view name, unsigned char type) {
    if (type != DT_DIR && take(name)) files.push_back(std::string(prefix).append(name));
  });
  return files;
}

bool File_Exists(std::string_view path) { return Find_Existing_File(path).has_value(); }

std::optional<std::string> Find_Existing_File(std::string_view path) {
  auto found = Find_File(path);
  bool exists = false;
  if (!found || Is_Folder(*found, &exists) || !exists) return std::nullopt;
  return found;
}

bool Folder_Exists(std::string_view path) {
  const auto found = Find_File(path);
  bool exists = false;
  return found && Is_Folder(*found, &exists);
}

std::string Resolve_Path(std::string_view path) {
  std::string normal = Normalize_Separators(path);
  if (auto found = Find_File(normal)) return *found;
  if (auto in_folder = Resolve_Components(normal, true)) return *in_folder;
  return normal;
}

}  // namespace vever::base
