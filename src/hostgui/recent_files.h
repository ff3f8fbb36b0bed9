#pragma once
// File > 最近的文件 of the drawing window: the DXF files opened or saved last, newest first, each
// with the view it was last seen in, kept in the user's settings store (section "RecentFiles").
#include <optional>
#include <string>
#include <vector>

#include "base/settings_store.h"
#include "cadhost/model/drawing.h"

namespace vever::hostgui {

// Where the view looked: its centre in drawing units and its scale in pixels per unit.
struct SavedView {
  cadhost::Point center;
  double scale = 1;
  bool operator==(const SavedView&) const = default;
};

struct RecentFile {
  std::string path;
  std::optional<SavedView> view;
};

class RecentFiles {
 public:
  static constexpr int kMaxFiles = 8;

  // Without a store the list is kept for the window's lifetime only.
  explicit RecentFiles(base::SettingsStore* store = nullptr);

  std::vector<RecentFile> List() const;
  // Puts the file first (once), keeping its saved view.
  void Add(const std::string& path);
  void Remove(const std::string& path);
  // The view of a file on the list; a file not on it is added first.
  void Remember_View(const std::string& path, const SavedView& view);
  std::optional<SavedView> View_Of(const std::string& path) const;

 private:
  void Store(const std::vector<RecentFile>& files);

  base::SettingsStore* store_;
  std::vector<RecentFile> kept_;  // the list when there is no store
};

}  // namespace vever::hostgui
