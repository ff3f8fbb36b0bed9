/*
 * Gives the workbook tests scratch folders, files with exact bytes, whole-folder comparisons and
 * runs of the built program. A test can take a folder from Fresh_Folder, fill it through
 * Write_Bytes or the code under test, and compare Snapshot maps. Paths in those maps are relative,
 * so two folders in different places can be equal.
 */
#pragma once
// Folders and files for the workbook tests.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace vever::workbook::testing {

// A fresh empty folder under the test's temporary root.
inline std::string Fresh_Folder(const std::string& name) {
  // The process id keeps test processes running at the same time out of each other's folders.
  const auto folder =
      std::filesystem::temp_directory_path() / ("vever-workbook-test-" + std::to_string(::getpid())) / name;
  // Asking for the same name again in one process wipes what the first call's user left there.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

inline void Write_Bytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Binary mode keeps \r\n and other bytes exactly as given.
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// Every file below the folder (relative path -> bytes).
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // Folders are skipped, so an empty subfolder makes no difference to a comparison.
    if (!entry.is_regular_file()) continue;
    FILE* file = std::fopen(entry.path().c_str(), "rb");
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
    files[std::filesystem::relative(entry.path(), folder).string()] = bytes;
  }
  return files;
}

// Runs the vever program with the arguments (already quoted); the exit status, stderr in *errors.
inline int Run_Vever(const std::string& arguments, std::string* errors = nullptr) {
  // One file per process: each run overwrites the errors of the run before.
  const std::string err_file =
      std::filesystem::temp_directory_path() / ("vever-wb-err-" + std::to_string(::getpid()));
  const std::string command = "'" VEVER_BINARY "' " + arguments + " >/dev/null 2>'" + err_file + "'";
  const int raw = std::system(command.c_str());
  if (errors) {
    errors->clear();
    FILE* file = std::fopen(err_file.c_str(), "rb");
    char buffer[4096];
    for (std::size_t n; file && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      errors->append(buffer, n);
    if (file) std::fclose(file);
  }
  // system() returns a wait status, not an exit code; -1 means the shell did not exit normally.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace vever::workbook::testing
