/*
 * Shows the results of a data check as one row per finding under a summary line, and opens the
 * file of a double-clicked row. Show_Findings rebuilds the list and stores each file's path in the
 * row itself, where Open_Item reads it back, so no copy of the findings is kept. Opening goes
 * through the replaceable function open_file, which the constructor sets to the desktop's handler.
 */
#include "entry/findings_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "check/data_check.h"

namespace vever::entry {

namespace {

constexpr int kPathRole = Qt::UserRole;

QIcon Severity_Icon(base::Severity severity) {
  QStyle* style = QApplication::style();
  switch (severity) {
    case base::Severity::Error:
      return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case base::Severity::Warning:
      return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case base::Severity::Note:
      return style->standardIcon(QStyle::SP_MessageBoxInformation);
  }
  return {};
}

QString Severity_Text(base::Severity severity) {
  switch (severity) {
    case base::Severity::Error:
      return QString::fromUtf8("错误");
    case base::Severity::Warning:
      return QString::fromUtf8("警告");
    case base::Severity::Note:
      return QString::fromUtf8("提示");
  }
  return {};
}

}  // namespace

// The Qt::Window flag makes this a window of its own even with a parent, which still owns and
// deletes it.
FindingsWindow::FindingsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frm_jc");
  setWindowTitle(QString::fromUtf8("数据检查"));
  // The desktop service takes only a URL, so this default drops the line number; a replacement can
  // use it.
  open_file = [](const QString& path, int) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
  auto* layout = new QVBoxLayout(this);
  summary_ = new QLabel(this);
  summary_->setObjectName("frm_jc.summary");
  list_ = new QTreeWidget(this);
  list_->setObjectName("frm_jc.list");
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setHeaderLabels({QString::fromUtf8("类别"), QString::fromUtf8("文件"), QString::fromUtf8("行"),
                          QString::fromUtf8("说明")});
  // Needs the header labels set first, since they create the column this refers to.
  list_->header()->setSectionResizeMode(kMessage, QHeaderView::Stretch);
  layout->addWidget(summary_);
  layout->addWidget(list_, 1);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { Open_Item(item); });
  resize(760, 360);
}

void FindingsWindow::Show_Findings(const std::string& root, const base::Findings& findings,
                                   const std::string& summary) {
  summary_->setText(QString::fromStdString(summary));
  list_->clear();
  // Items are built without a parent and added in one call, which hands their ownership to the
  // list and spares an update per row.
  QList<QTreeWidgetItem*> items;
  for (const auto& finding : findings) {
    auto* item = new QTreeWidgetItem;
    item->setIcon(kSeverity, Severity_Icon(finding.severity));
    item->setText(kSeverity, Severity_Text(finding.severity));
    item->setText(kFile, QString::fromStdString(finding.file));
    // A line of 0 or less is shown as blank, which Open_Item turns back into 0.
    item->setText(kLine, finding.line > 0 ? QString::number(finding.line) : QString());
    item->setText(kMessage, QString::fromStdString(finding.message + " [" + finding.code + "]"));
    item->setData(kFile, kPathRole, QString::fromStdString(check::Finding_Path(root, finding)));
    items << item;
  }
  list_->addTopLevelItems(items);
  // Widths are measured from the contents, so this follows the adding of rows; the message column
  // takes the remaining space.
  for (int column : {kSeverity, kFile, kLine}) list_->resizeColumnToContents(column);
}

void FindingsWindow::Open_Item(QTreeWidgetItem* item) {
  // An empty open_file is allowed and turns opening off; calling it would throw.
  if (!item || !open_file) return;
  open_file(item->data(kFile, kPathRole).toString(), item->text(kLine).toInt());
}

}  // namespace vever::entry
