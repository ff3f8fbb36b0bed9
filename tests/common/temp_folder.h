#pragma once
// Scratch folders and files for tests of every layer.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/atomic_file.h"

namespace vever::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "vever") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder: " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string file = File(name);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    base::Write_File_Atomic(file, bytes);
    return file;
  }
  std::string Read(const std::string& name) const {
    return base::Read_File_Bytes(File(name)).value_or("<missing>");
  }
  int Count_Entries() const {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path_)) ++n;
    return n;
  }

 private:
  std::string path_;
};

// Lines ended with CR LF as the data files have them; the folders on the way are made. ASCII is
// the same in GBK, and valid UTF-8 with non-ASCII bytes is read as UTF-8.
inline void Write_Lines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

// A copy of the bundled example data set (profile/ and boreholes/) in `folder`, so commands that
// write beside the profile, and files an earlier run left, never touch the source tree.
inline std::string Copy_Examples(const TempFolder& folder, const std::string& name = "examples") {
  const std::string copy = folder.File(name);
  std::filesystem::copy(std::string(VEVER_SOURCE_DIR) + "/examples", copy,
                        std::filesystem::copy_options::recursive);
  return copy;
}

}  // namespace vever::testing
