/*
 * Carries out the program's requests to the user with Qt windows. Messages, questions and inputs
 * each build a box and pass it to Run_Modal, which either shows it and waits or lets the
 * process-wide answerer reply. The remaining methods act on windows that already exist, except
 * that the findings list is made when needed.
 */
#include "entry/qt_ui.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace vever::entry {

namespace {

QMessageBox::Icon Box_Icon(base::MessageIcon icon) {
  switch (icon) {
    case base::MessageIcon::None:
      return QMessageBox::NoIcon;
    case base::MessageIcon::Information:
      return QMessageBox::Information;
    case base::MessageIcon::Question:
      return QMessageBox::Question;
    case base::MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case base::MessageIcon::Critical:
      return QMessageBox::Critical;
  }
  // Catches a value that has no case above.
  return QMessageBox::NoIcon;
}

// Boxes name the program themselves: an application display name would be appended by the
// platform to every window title, the main window's caption included.
constexpr const char* kBoxTitle = "Vever";

// A local static is built on the first call, so an answerer can be set at any time, even during
// static initialisation. The reference lets Set_Modal_Answerer replace it for all QtUi objects.
QtUi::ModalAnswerer& Answerer() {
  static QtUi::ModalAnswerer answerer;
  return answerer;
}

int Run_Modal(QDialog& box) { return Answerer() ? Answerer()(box) : box.exec(); }

QString Box_Title(const std::string& title) {
  return QString::fromStdString(title.empty() ? kBoxTitle : title);
}

}  // namespace

void QtUi::Set_Modal_Answerer(ModalAnswerer answerer) { Answerer() = std::move(answerer); }

void QtUi::Show_Message(const std::string& text, base::MessageIcon icon, const std::string& title) {
  QMessageBox box(Box_Icon(icon), Box_Title(title), QString::fromStdString(text), QMessageBox::Ok, parent_);
  // An answerer receives a plain QDialog and can tell the boxes apart by these object names.
  box.setObjectName("MessageBox");
  Run_Modal(box);
}

base::InputAnswer QtUi::Ask_Input(const std::string& prompt, const std::string& title,
                                  const std::string& proposed) {
  QInputDialog dialog(parent_);
  dialog.setObjectName("InputBox");
  dialog.setWindowTitle(Box_Title(title));
  dialog.setLabelText(QString::fromStdString(prompt));
  dialog.setTextValue(QString::fromStdString(proposed));
  // The first member marks a cancelled box, so an accepted empty text still differs from a cancel.
  if (Run_Modal(dialog) != QDialog::Accepted) return {true, {}};
  return {false, dialog.textValue().toStdString()};
}

bool QtUi::Ask_Yes_No(const std::string& text, base::MessageIcon icon) {
  QMessageBox box(Box_Icon(icon), Box_Title({}), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setObjectName("YesNoBox");
  // Any result other than Yes counts as no.
  return Run_Modal(box) == QMessageBox::Yes;
}

void QtUi::Set_Focus(const std::string& control) {
  if (!parent_) return;
  QWidget* widget = parent_->findChild<QWidget*>(QString::fromStdString(control));
  // A control on a tab that is not in front is not visible, so the focus stays where it was.
  if (widget && widget->isVisible()) widget->setFocus(Qt::OtherFocusReason);
}

void QtUi::Bring_To_Front(const std::string& caption) {
  const QString wanted = QString::fromStdString(caption);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->windowTitle() != wanted || !window->isVisible()) continue;
    // Only the minimised bit is cleared, so a maximised window comes back maximised.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
    return;
  }
}

void QtUi::Show_Findings(const std::string& root, const base::Findings& findings,
                         const std::string& summary) {
  // The list is reused while it exists and still has the current parent. After Set_Parent names
  // another window, the old list is deleted and a new one made; deleting a null pointer does
  // nothing.
  if (!findings_ || findings_->parent() != parent_) {
    delete findings_.data();
    findings_ = new FindingsWindow(parent_);
  }
  findings_->Show_Findings(root, findings, summary);
  findings_->show();
  findings_->raise();
}

}  // namespace vever::entry
