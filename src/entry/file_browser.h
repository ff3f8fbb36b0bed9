#pragma once
// The drive list Drive1, the folder list Dir1 and the profile file list File1 of the main window,
// with their events and the settings they save. The drive list offers the file-system roots and
// mount points: home, "/" and mounted media.
#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "context/context.h"

class QComboBox;
class QListWidget;
class QWidget;

namespace vever::entry {

// home, "/" and the mount points of removable and mounted media, without repeats.
std::vector<std::string> Drive_Roots();
// The root of `roots` that holds `path` (the longest prefix at a folder boundary); empty when none.
std::string Drive_Of(const std::string& path, const std::vector<std::string>& roots);
// The file names of `folder` matching the pattern ("*.PM") ignoring case, hidden files included,
// sorted ignoring case.
std::vector<std::string> List_Profile_Files(const std::string& folder, const std::string& pattern);
// The stored file to select: the first entry equal to `name` ignoring case, else 0; -1 for an
// empty list.
int Stored_File_Index(const std::vector<std::string>& files, const std::string& name);

class FileBrowser : public QObject {
  Q_OBJECT

 public:
  FileBrowser(context::Context& ctx, QWidget* parent);

  QComboBox* Drive_List() const { return drive_; }
  QListWidget* Folder_List() const { return folder_; }
  QListWidget* File_List() const { return file_; }

  // What code does to the lists; each runs the list's change behaviour when it changes the list.
  // Fails (false) for a folder that does not exist, leaving the list as it was.
  bool Set_Drive(const std::string& path);
  bool Set_Folder(const std::string& path);
  void Select_File(int index);
  // Start-up: select the stored profile file by name (see Stored_File_Index); quiet on failure.
  void Select_Stored_File(const std::string& name);
  // Re-reads the file list from disk; the selected file stays selected while it exists.
  void Refresh_Files();

  std::string Folder() const;
  std::string Drive() const;
  std::string Selected_File() const;

 signals:
  // txt_zppath or txt_zkpath followed the lists.
  void Model_Changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Folder_Changed();
  void File_Clicked();
  void Show_Folder();
  void Save_Setting(const char* key, const std::string& value);

  context::Context& ctx_;
  QComboBox* drive_;
  QListWidget* folder_;
  QListWidget* file_;
  std::vector<std::string> files_;
};

}  // namespace vever::entry
