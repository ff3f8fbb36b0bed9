#pragma once
// The scratch folder of a fuzz program: its own folder in memory (/dev/shm, else the temporary
// folder), so that a write per input does not reach the disk and parallel jobs do not meet. Named
// with the process id: a program stopped by a signal leaves without its exit handlers and so
// without removing its folder, and the next program to start removes the folders of processes
// that are gone.
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vever::fuzzing {

inline constexpr std::string_view kScratchPrefix = "vever-fuzz-";

// The process a scratch folder's name gives ("vever-fuzz-PID-XXXXXX"), or 0 for any other name.
inline pid_t Scratch_Owner(std::string_view name) {
  if (!name.starts_with(kScratchPrefix)) return 0;
  name.remove_prefix(kScratchPrefix.size());
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc() || pid <= 0 || end == name.data() + name.size() || *end != '-') return 0;
  return pid;
}

// Removes the scratch folders in base whose process no longer runs. A live process of another
// user answers EPERM and keeps its folder; a folder that cannot be removed is left as it is.
inline void Remove_Stale_Scratch_Folders(const std::filesystem::path& base) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(base, ignored)) {
    const pid_t owner = Scratch_Owner(entry.path().filename().string());
    if (owner == 0 || owner == getpid()) continue;
    if (kill(owner, 0) == 0 || errno != ESRCH) continue;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

// Made once per process, gone when the process exits normally.
inline const std::filesystem::path& Scratch_Folder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    Remove_Stale_Scratch_Folders(base);
    std::string name = (base / (std::string(kScratchPrefix) + std::to_string(getpid()) + "-XXXXXX")).string();
    if (mkdtemp(name.data()) == nullptr) {
      std::perror(name.c_str());
      std::abort();
    }
    return std::filesystem::path(name);
  }();
  // Removed when the run ends normally; a crashed run leaves it for a look (until a later start).
  static const bool cleanup = std::atexit([] {
                                std::error_code ignored;
                                std::filesystem::remove_all(Scratch_Folder(), ignored);
                              }) == 0;
  (void)cleanup;
  return folder;
}

}  // namespace vever::fuzzing
