#pragma once
// Message, input and Yes/No boxes, focus moves and "bring to front" of the window program.
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "base/ui.h"
#include "entry/findings_window.h"

namespace vever::entry {

class QtUi : public base::Ui {
 public:
  // Answers a box in place of the user: gets the box, fully made but not shown, and returns what
  // exec() would have (QDialog::Accepted/Rejected, or the QMessageBox button). Tests set one so a
  // box never waits for a click; an empty one shows the boxes again.
  using ModalAnswerer = std::function<int(QDialog& box)>;
  static void Set_Modal_Answerer(ModalAnswerer answerer);

  // Boxes are centred on `parent` (the main window) while it exists.
  void Set_Parent(QWidget* parent) { parent_ = parent; }

  // A box without a title of its own shows the program's name.
  void Show_Message(const std::string& text, base::MessageIcon icon = base::MessageIcon::None,
                    const std::string& title = {}) override;
  base::InputAnswer Ask_Input(const std::string& prompt, const std::string& title,
                              const std::string& proposed) override;
  bool Ask_Yes_No(const std::string& text, base::MessageIcon icon = base::MessageIcon::Question) override;
  // Moves the focus to the control of that window name in the main window.
  void Set_Focus(const std::string& control) override;
  // Shows, restores and raises the top-level window with that caption.
  void Bring_To_Front(const std::string& caption) override;
  // The list window of the data check, made beside the main window on first use and raised.
  void Show_Findings(const std::string& root, const base::Findings& findings,
                     const std::string& summary) override;

 private:
  QPointer<QWidget> parent_;
  QPointer<FindingsWindow> findings_;
};

}  // namespace vever::entry
