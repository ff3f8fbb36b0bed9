#include "data/hole_folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <ctime>
#include <unordered_map>

#include "base/file_lookup.h"
#include "base/read_cache.h"
#include "base/text_codec.h"

namespace vever::data {

namespace {

constexpr std::int64_t kQuietNs = 1'000'000'000;  // folder unchanged for a second when listed
constexpr std::size_t kMaxFolders = 64;

struct Listing {
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t mtime_ns = 0;
  std::int64_t listed_ns = 0;
  std::unordered_map<std::string, std::string> names;  // lower-cased name -> first name in byte order
};

std::int64_t Mtime_Ns(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

std::int64_t Now_Ns() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// A listing taken when the folder had been quiet for a while is still right as long as the
// folder's modification time is the same: any later change moves it past the coarse clock tick.
bool Still_Valid(const Listing& listing, const struct stat& st) {
  return listing.device == st.st_dev && listing.inode == st.st_ino && listing.mtime_ns == Mtime_Ns(st) &&
         listing.listed_ns - listing.mtime_ns >= kQuietNs;
}

Listing List_Folder(const std::string& folder, const struct stat& st) {
  Listing listing;
  listing.device = st.st_dev;
  listing.inode = st.st_ino;
  listing.mtime_ns = Mtime_Ns(st);
  listing.listed_ns = Now_Ns();
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      auto [slot, added] = listing.names.try_emplace(base::To_Lower_Ascii(name), name);
      if (!added && name < slot->second) slot->second = name;
    }
    closedir(dir);
  }
  return listing;
}

const Listing& Folder_Listing(const std::string& folder, const struct stat& st) {
  // One per thread: a batch checks its profiles on a thread beside the one that starts them.
  thread_local std::unordered_map<std::string, Listing> listings;
  auto found = listings.find(folder);
  if (found != listings.end() && Still_Valid(found->second, st)) return found->second;
  if (listings.size() >= kMaxFolders) listings.clear();
  return listings[folder] = List_Folder(folder, st);
}

}  // namespace

std::string Resolve_Data_File(std::string_view path) {
  // Within a command the read cache lists each folder once and trusts it.
  if (base::Current_Read_Cache()) {
    auto found = base::Find_File(path);
    return found ? std::move(*found) : base::Normalize_Separators(path);
  }
  std::string normal = base::Normalize_Separators(path);
  struct stat st;
  if (normal.empty() || stat(normal.c_str(), &st) == 0) return normal;
  const auto slash = normal.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : normal.substr(0, slash);
  const std::string leaf = slash == std::string::npos ? normal : normal.substr(slash + 1);
  // A folder that itself differs in letter case is left to the general lookup.
  if (leaf.empty() || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return base::Resolve_Path(normal);
  }
  const auto& names = Folder_Listing(folder, st).names;
  const auto match = names.find(base::To_Lower_Ascii(leaf));
  if (match == names.end()) return normal;
  return slash == std::string::npos ? match->second : normal.substr(0, slash + 1) + match->second;
}

}  // namespace vever::data

namespace vever::data {

std::optional<std::string> Find_Data_File(std::string_view path) {
  // Within a command Resolve_Data_File is Find_File's match: one lookup gives both.
  if (base::Current_Read_Cache()) return base::Find_Existing_File(path);
  std::string resolved = Resolve_Data_File(path);
  struct stat st;
  if (stat(resolved.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  return resolved;
}

}  // namespace vever::data
