#pragma once
// The findings of a data check in a list beside the main window: severity icon, file, line and
// message; a double-click opens the file in the user's editor.
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "base/finding.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace vever::entry {

class FindingsWindow : public QWidget {
  Q_OBJECT

 public:
  enum Column { kSeverity, kFile, kLine, kMessage };

  explicit FindingsWindow(QWidget* parent = nullptr);

  // Replaces the list; files are named relative to root.
  void Show_Findings(const std::string& root, const base::Findings& findings, const std::string& summary);

  QTreeWidget* List() const { return list_; }
  QLabel* Summary() const { return summary_; }

  // Opens a finding's file (the path as it reaches the file, its line); by default the desktop's
  // handler of the file, which for a text file is the user's editor.
  std::function<void(const QString& path, int line)> open_file;

 private:
  void Open_Item(QTreeWidgetItem* item);

  QLabel* summary_ = nullptr;
  QTreeWidget* list_ = nullptr;
};

}  // namespace vever::entry
