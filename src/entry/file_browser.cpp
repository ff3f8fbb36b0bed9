/*
 * Keeps three lists in step with the control model: a drive leads to a folder, the folder to its
 * files, and a chosen file to the path in txt_zppath. The open folder is held in the model text
 * "Dir1", not in a widget, so that text must be written before a list is rebuilt. Set_Folder does
 * this in order: store the folder, rebuild the folder list, then re-read the files through
 * Folder_Changed. Model_Changed follows each write to a path box so that the owner can show it.
 * Settings are saved apart from this, on mouse and focus events in the event filter.
 */
#include "entry/file_browser.h"

#include <QComboBox>
#include <QEvent>
#include <QFileIconProvider>
#include <QListWidget>
#include <QMouseEvent>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/file_lookup.h"
#include "base/text_codec.h"

namespace vever::entry {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "pmpath";
constexpr int kPathRole = Qt::UserRole;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Folders are compared as plain strings, so each must have one spelling: "/home/a/../b/" becomes
// "/home/b". The size test keeps "/" itself from being trimmed to nothing. Symbolic links are not
// resolved.
std::string Clean_Folder(const std::string& path) {
  std::string folder = fs::path(base::Normalize_Separators(path)).lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The prefixes end in a slash, so "/mnt" itself and a folder such as "/mntx" do not count, while
// "/mnt/disk" does.
bool Is_Media_Mount(const std::string& mount_point) {
  for (const char* prefix : {"/media/", "/mnt/", "/run/media/"})
    if (mount_point.rfind(prefix, 0) == 0) return true;
  return false;
}

// /proc/mounts escapes blanks and a few other characters as octal (\040).
std::string Unescape_Mount(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bound makes sure three characters follow the backslash; a shorter or non-octal sequence
    // is copied unchanged.
    if (text[i] == '\\' && i + 3 < text.size()) {
      const std::string digits = text.substr(i + 1, 3);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        out += static_cast<char>(std::stoi(digits, nullptr, 8));
        // Skips the three digits; the loop's own step passes the backslash. "My\040Disk" becomes
        // "My Disk", as octal 040 is 32, the blank.
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

bool Matches_Pattern(const std::string& name, const std::string& pattern) {
  // "*.PM": a leading "*" matches any stem; the rest is compared ignoring case.
  if (pattern.empty() || pattern == "*" || pattern == "*.*") return true;
  // Only a leading "*" is a wildcard; one further in is compared as an ordinary character.
  if (pattern[0] != '*') return base::Equal_Ignoring_Case(name, pattern);
  const std::string tail = pattern.substr(1);
  // The length test comes first because the subtraction below would wrap around for a name shorter
  // than the tail. For "*.PM" the last three characters of "a.pm" are compared with ".PM".
  return name.size() >= tail.size() &&
         base::Equal_Ignoring_Case(std::string_view(name).substr(name.size() - tail.size()), tail);
}

// Changes ASCII letters only; other bytes, such as those of UTF-8 names, stay as they are.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

std::vector<std::string> Drive_Roots() {
  std::vector<std::string> roots;
  // Paths are cleaned before the search for repeats, so "/home/a/" and "/home/a" give one entry.
  // Folders that do not exist are left out.
  auto add = [&roots](const std::string& path) {
    if (path.empty() || !base::Folder_Exists(path)) return;
    const std::string folder = Clean_Folder(path);
    if (std::find(roots.begin(), roots.end(), folder) == roots.end()) roots.push_back(folder);
  };
  if (const char* home = std::getenv("HOME")) add(home);
  add("/");
  std::ifstream mounts("/proc/mounts");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string device, mount_point;
    fields >> device >> mount_point;
    // Unescaping must follow the split into fields, or a blank in the mount point would cut it
    // short.
    mount_point = Unescape_Mount(mount_point);
    if (Is_Media_Mount(mount_point)) add(mount_point);
  }
  return roots;
}

std::string Drive_Of(const std::string& path, const std::vector<std::string>& roots) {
  const std::string folder = Clean_Folder(path);
  std::string best;
  for (const std::string& root : roots) {
    // The character after the prefix must be a slash: with roots "/home/a" and "/", the path
    // "/home/ab/x" belongs to "/", and "/home/a/x" to "/home/a". The root "/" accepts every path
    // but loses to a longer match.
    const bool inside =
        folder == root || root == "/" ||
        (folder.rfind(root, 0) == 0 && folder.size() > root.size() && folder[root.size()] == '/');
    if (inside && root.size() > best.size()) best = root;
  }
  return best;
}

std::vector<std::string> List_Profile_Files(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  std::error_code error;
  // The overloads taking an error code do not throw for file-system errors; a folder that cannot
  // be read ends the loop, and the names found so far are returned.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // Kept apart from the loop's error, so an entry whose type cannot be read is skipped without
    // ending the listing.
    std::error_code type_error;
    if (!it->is_regular_file(type_error)) continue;
    const std::string name = it->path().filename().string();
    if (Matches_Pattern(name, pattern)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = Upper(a), ub = Upper(b);
    // Names that differ only in case are ordered by their bytes, which keeps the order the same on
    // each refresh.
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

int Stored_File_Index(const std::vector<std::string>& files, const std::string& name) {
  if (files.empty()) return -1;
  const std::string wanted = Upper(name);
  for (std::size_t i = 0; i < files.size(); ++i)
    if (Upper(files[i]) == wanted) return static_cast<int>(i);
  return 0;
}

FileBrowser::FileBrowser(context::Context& ctx, QWidget* parent)
    : QObject(parent),
      ctx_(ctx),
      drive_(new QComboBox(parent)),
      folder_(new QListWidget(parent)),
      file_(new QListWidget(parent)) {
  drive_->setObjectName("Drive1");
  folder_->setObjectName("Dir1");
  file_->setObjectName("File1");
  for (const std::string& root : Drive_Roots()) drive_->addItem(Q(root), Q(root));
  // Lists start where the program was started, as a toolkit's lists do.
  std::error_code error;
  const std::string start = fs::current_path(error).string();
  drive_->setCurrentIndex(drive_->findData(Q(Drive_Of(start, Drive_Roots()))));
  ctx_.controls.Set_Text("Drive1", Drive());
  ctx_.controls.Set_Text("Dir1", Clean_Folder(start));
  Show_Folder();
  Refresh_Files();

  // The connections come after the first fill, so filling the lists runs no handler. The activated
  // signal reports a user's choice and not setCurrentIndex, which is why Set_Drive changes the
  // folder itself.
  connect(drive_, &QComboBox::activated, this,
          [this](int index) { Set_Folder(drive_->itemData(index).toString().toStdString()); });
  connect(drive_, &QComboBox::activated, this, [this] { ctx_.controls.Set_Text("Drive1", Drive()); });
  // The path is copied out of the item before the call, because Show_Folder deletes the items.
  connect(folder_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { Set_Folder(item->data(kPathRole).toString().toStdString()); });
  // A click on the row that is already current changes no row, so currentRowChanged alone would
  // miss it. A click on another row runs File_Clicked twice with the same result.
  connect(file_, &QListWidget::itemClicked, this, [this] { File_Clicked(); });
  connect(file_, &QListWidget::currentRowChanged, this, [this](int row) {
    ctx_.controls.At("File1").list_index = row;
    if (row >= 0) File_Clicked();
  });
  drive_->installEventFilter(this);
  // Mouse presses reach a list's viewport, while focus events reach the list itself; hence the
  // different target here.
  folder_->viewport()->installEventFilter(this);
  file_->installEventFilter(this);
}

std::string FileBrowser::Folder() const { return ctx_.controls.Text("Dir1"); }
std::string FileBrowser::Drive() const { return drive_->currentData().toString().toStdString(); }

std::string FileBrowser::Selected_File() const {
  // The row indexes files_, so files_ and the list widget must be filled together, as
  // Refresh_Files does.
  const int row = file_->currentRow();
  return row >= 0 && row < static_cast<int>(files_.size()) ? files_[row] : std::string();
}

bool FileBrowser::Set_Drive(const std::string& path) {
  // Any existing folder will do, not just a root: the drive holding it is chosen. A change of
  // drive opens the root of that drive, while the drive already shown keeps its open folder.
  if (path.empty() || !base::Folder_Exists(base::Normalize_Separators(path))) return false;
  const int index = drive_->findData(Q(Drive_Of(path, Drive_Roots())));
  // The combo box is filled once, in the constructor, so a root that appeared later is not found
  // and the call fails.
  if (index < 0) return false;
  if (index == drive_->currentIndex()) return true;
  drive_->setCurrentIndex(index);
  ctx_.controls.Set_Text("Drive1", Drive());
  return Set_Folder(Drive());
}

bool FileBrowser::Set_Folder(const std::string& path) {
  const std::string folder = Clean_Folder(path);
  if (path.empty() || !base::Folder_Exists(folder)) return false;
  if (folder == Folder()) return true;
  // Must precede the two calls below, since both read the folder back through Folder().
  ctx_.controls.Set_Text("Dir1", folder);
  Show_Folder();
  Folder_Changed();
  return true;
}

// Leaves txt_zppath on the file chosen before, since Refresh_Files blocks the signal that would
// run File_Clicked.
void FileBrowser::Folder_Changed() {
  Refresh_Files();
  ctx_.controls.Set_Text("txt_zkpath", Folder());
  emit Model_Changed();
}

void FileBrowser::Show_Folder() {
  folder_->clear();
  static const QFileIconProvider icons;
  const QIcon icon = icons.icon(QFileIconProvider::Folder);
  const fs::path current(Folder());
  int depth = 0;
  fs::path walked;
  // The open folders from the root down, then the subfolders of the current one.
  for (const fs::path& part : current) {
    // Each row stores the path walked so far. "/home/a" gives the rows "/", "home" and "a",
    // indented by 0, 2 and 4 blanks, and its subfolders follow at 6.
    walked /= part;
    const QString label = part.string() == "/" ? QString("/") : Q(part.string());
    auto* item = new QListWidgetItem(icon, QString(static_cast<qsizetype>(depth) * 2, ' ') + label, folder_);
    item->setData(kPathRole, Q(walked.string()));
    ++depth;
  }
  // Done before the subfolders are added, while the last row is still the open folder.
  folder_->setCurrentRow(folder_->count() - 1);
  std::vector<std::string> children;
  std::error_code error;
  for (fs::directory_iterator it(current, error), end; !error && it != end; it.increment(error)) {
    std::error_code type_error;
    const std::string name = it->path().filename().string();
    // Hidden folders are left out, unlike hidden files in the file list.
    if (it->is_directory(type_error) && !name.empty() && name[0] != '.') children.push_back(name);
  }
  std::sort(children.begin(), children.end());
  for (const std::string& name : children) {
    auto* item =
        new QListWidgetItem(icon, QString(static_cast<qsizetype>(depth) * 2, ' ') + Q(name), folder_);
    item->setData(kPathRole, Q((current / name).string()));
  }
}

void FileBrowser::Refresh_Files() {
  // Read before files_ is replaced, because the current row refers to the old list.
  const std::string selected = Selected_File();
  files_ = List_Profile_Files(Folder(), ctx_.controls.At("File1").pattern);
  // Without the block, clearing and refilling would fire currentRowChanged and rewrite txt_zppath.
  // The model's list_index is therefore set by hand at the end.
  QSignalBlocker block(file_);
  file_->clear();
  for (const std::string& name : files_) file_->addItem(Q(name));
  int row = -1;
  if (!selected.empty()) {
    const auto found = std::find(files_.begin(), files_.end(), selected);
    if (found != files_.end()) row = static_cast<int>(found - files_.begin());
  }
  file_->setCurrentRow(row);
  context::Control& list = ctx_.controls.At("File1");
  list.items = files_;
  list.list_index = row;
}

void FileBrowser::Select_File(int index) {
  if (index < 0 || index >= file_->count()) return;
  // Setting the current row again emits no signal, so the click is run directly.
  if (file_->currentRow() == index) {
    File_Clicked();
  } else {
    file_->setCurrentRow(index);
  }
}

void FileBrowser::Select_Stored_File(const std::string& name) {
  Refresh_Files();
  // A name that is not found gives 0, so the first file is selected; only an empty list selects
  // nothing.
  const int index = Stored_File_Index(files_, name);
  if (index >= 0) Select_File(index);
}

void FileBrowser::File_Clicked() {
  const std::string name = Selected_File();
  if (name.empty()) return;
  ctx_.controls.Set_Text("txt_zppath", (fs::path(Folder()) / name).string());
  emit Model_Changed();
}

void FileBrowser::Save_Setting(const char* key, const std::string& value) {
  // A store that cannot be written leaves the window working; the next save tries again.
  (void)ctx_.settings.Set_Value(kSection, key, value);
}

bool FileBrowser::eventFilter(QObject* watched, QEvent* event) {
  // The filter sees the press before the list does, so the folder re-read and saved is the one
  // open at that moment. Events are passed on, and the lists behave as usual.
  if (watched == folder_->viewport() && event->type() == QEvent::MouseButtonPress) {
    Folder_Changed();
    Save_Setting("Zkpath1", Folder());
  } else if (watched == file_ && event->type() == QEvent::FocusIn) {
    Save_Setting("pmpath1", Folder());
  } else if (watched == file_ && event->type() == QEvent::FocusOut) {
    Save_Setting("pmname", Selected_File());
  } else if (watched == drive_ && event->type() == QEvent::FocusOut) {
    Save_Setting("pmdrive", Drive());
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vever::entry
