#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace vever::base {

// The per-user settings of the application "tbrxpath": one INI file, sections and keys compared
// without regard to case, values are texts. Writes are atomic and locked read-modify-write.
class SettingsStore {
 public:
  static constexpr const char* kApplication = "tbrxpath";

  explicit SettingsStore(std::string file_path);

  // $VEVER_SETTINGS when set, else $XDG_CONFIG_HOME (or ~/.config) + "/vever/tbrxpath.ini".
  static std::string Default_Path();

  const std::string& Path() const { return path_; }

  // The stored value, else the default of the settings table, else "".
  std::string Get_Value(std::string_view section, std::string_view key) const;
  std::optional<std::string> Find_Value(std::string_view section, std::string_view key) const;
  Status Set_Value(std::string_view section, std::string_view key, std::string_view value);

  // Cheap check (file metadata only) whether the file changed since the last call, or since the
  // store object was made for the first call.
  bool Has_Changed();

  // The default of a key of the settings table, nullopt for a key outside it.
  static std::optional<std::string> Default_Value(std::string_view section, std::string_view key);

 private:
  std::string path_;
  std::int64_t seen_mtime_ns_ = -1;
  std::int64_t seen_size_ = -1;
  std::int64_t seen_inode_ = -1;
};

}  // namespace vever::base
