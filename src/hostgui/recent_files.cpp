/*
 * Keeps a newest-first list of paths and their views, either in numbered slots of a settings store
 * or in memory. A change reads the whole list, edits that copy and writes it back, so with a store
 * nothing is cached here and the slots are the only state.
 */
#include "hostgui/recent_files.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace vever::hostgui {

namespace {

constexpr const char* kSection = "RecentFiles";

// Slots count from 1 in the store: index 0 is "File1", paired with "View1".
std::string File_Key(int i) { return "File" + std::to_string(i + 1); }
std::string View_Key(int i) { return "View" + std::to_string(i + 1); }

// Seventeen significant digits let a double read back exactly, so an unchanged view still compares
// equal in Remember_View. The classic locale keeps the decimal point whatever the global locale
// is. No view gives an empty string, which Parse_View turns back into none.
std::string View_Text(const std::optional<SavedView>& view) {
  if (!view) return {};
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.precision(17);
  text << view->center.x << ' ' << view->center.y << ' ' << view->scale;
  return text.str();
}

// A view that does not read back as three finite numbers and a positive scale is none.
std::optional<SavedView> Parse_View(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  SavedView view;
  if (!(in >> view.center.x >> view.center.y >> view.scale)) return std::nullopt;
  if (!std::isfinite(view.center.x) || !std::isfinite(view.center.y) || !std::isfinite(view.scale) ||
      view.scale <= 0)
    return std::nullopt;
  return view;
}

}  // namespace

// The store is not owned and has to outlive this object; null selects the list in memory.
RecentFiles::RecentFiles(base::SettingsStore* store) : store_(store) {}

std::vector<RecentFile> RecentFiles::List() const {
  if (!store_) return kept_;
  std::vector<RecentFile> files;
  for (int i = 0; i < kMaxFiles; ++i) {
    const std::string path = store_->Get_Value(kSection, File_Key(i));
    // An empty slot is passed over and does not end the list, so later entries are still found.
    if (path.empty()) continue;
    files.push_back({path, Parse_View(store_->Get_Value(kSection, View_Key(i)))});
  }
  return files;
}

void RecentFiles::Store(const std::vector<RecentFile>& files) {
  if (!store_) {
    kept_ = files;
    return;
  }
  // A path the store cannot hold (not UTF-8) is left off; the list is only a convenience.
  for (int i = 0; i < kMaxFiles; ++i) {
    // All slots are written, the unused ones as empty: after going from three files to two,
    // "File3" is blanked and the removed entry does not come back.
    const bool used = i < static_cast<int>(files.size());
    store_->Set_Value(kSection, File_Key(i), used ? files[i].path : "");
    store_->Set_Value(kSection, View_Key(i), used ? View_Text(files[i].view) : "");
  }
}

void RecentFiles::Add(const std::string& path) {
  if (path.empty()) return;
  std::vector<RecentFile> files = List();
  RecentFile entry{path, std::nullopt};
  const auto same =
      std::find_if(files.begin(), files.end(), [&](const RecentFile& f) { return f.path == path; });
  if (same != files.end()) {
    // Copied before the erase, which invalidates the iterator, so the saved view moves to the
    // front with the path.
    entry = *same;
    files.erase(same);
  }
  files.insert(files.begin(), entry);
  // The last entry, the oldest, drops out when a ninth file comes in.
  if (files.size() > kMaxFiles) files.resize(kMaxFiles);
  Store(files);
}

void RecentFiles::Remove(const std::string& path) {
  std::vector<RecentFile> files = List();
  std::erase_if(files, [&](const RecentFile& f) { return f.path == path; });
  Store(files);
}

void RecentFiles::Remember_View(const std::string& path, const SavedView& view) {
  if (path.empty()) return;
  std::vector<RecentFile> files = List();
  auto same = std::find_if(files.begin(), files.end(), [&](const RecentFile& f) { return f.path == path; });
  if (same == files.end()) {
    files.insert(files.begin(), {path, view});
    if (files.size() > kMaxFiles) files.resize(kMaxFiles);
  } else {
    // An unchanged view costs no write. A listed file keeps its place here; only Add moves it to
    // the front.
    if (same->view == view) return;
    same->view = view;
  }
  Store(files);
}

// None can mean that the file is not listed or that it is listed without a view.
std::optional<SavedView> RecentFiles::View_Of(const std::string& path) const {
  for (const RecentFile& file : List())
    if (file.path == path) return file.view;
  return std::nullopt;
}

}  // namespace vever::hostgui
