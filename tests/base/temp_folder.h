/*
 * Gives a test its own scratch directory: the constructor makes it, the helpers resolve names
 * against it, and the destructor deletes the tree.
 */
#pragma once
#include <filesystem>
#include <string>

#include "base/atomic_file.h"

namespace vever::base::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vever-base-XXXXXX").string();
    // mkdtemp rewrites the six X characters in place, so on success pattern holds the real path.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy's destructor would delete the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string file = File(name);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    Write_File_Atomic(file, bytes);
    return file;
  }
  std::string Read(const std::string& name) const { return Read_File_Bytes(File(name)).value_or("<missing>"); }
  // Counts direct children; a subfolder counts as one.
  int Count_Entries() const {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path_)) ++n;
    return n;
  }

 private:
  std::string path_;
};

}  // namespace vever::base::testing
