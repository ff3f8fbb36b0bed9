#pragma once
// Widgets bound both ways to the plain control state of the Context: each widget carries its
// window name as objectName, user actions go into the model (running the change handlers as the
// toolkit would), and after every action the widgets show the model again, so whatever a command
// or handler wrote appears at once.
#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "context/context.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace vever::entry {

// Two small arrow buttons, as beside a box whose value they step; children "<name>.up" and
// "<name>.down".
QWidget* Make_Step_Buttons(const QString& name, QWidget* parent);

class ControlBinding : public QObject {
  Q_OBJECT

 public:
  ControlBinding(context::Context& ctx, QObject* parent = nullptr);

  QLabel* Label(const std::string& name, QWidget* parent);
  QGroupBox* Frame(const std::string& name, QWidget* parent);
  QLineEdit* Text(const std::string& name, QWidget* parent);
  QPlainTextEdit* Multi_Line_Text(const std::string& name, QWidget* parent);
  QComboBox* Combo(const std::string& name, QWidget* parent);
  QCheckBox* Check(const std::string& name, QWidget* parent);
  QRadioButton* Option(const std::string& name, QWidget* parent);
  QPushButton* Button(const std::string& name, QWidget* parent);
  // Runs the registered commands "<name>.up" and "<name>.down".
  QWidget* Step_Buttons(const std::string& name, QWidget* parent);
  // The tab control: its current tab is the control's list index.
  void Tabs(const std::string& name, QTabWidget* tabs);

  // Shows the model in every bound widget, without running any handler.
  void Show_Model();
  // Runs the command registered under the control name; a button without one does nothing. A
  // command started while another waits (for a pick) is ignored.
  void Run_Command(const std::string& name);
  bool Busy() const { return busy_; }

  // Buttons the window handles itself instead of the registry (Command11).
  std::function<bool(const std::string& name)> window_action;
  // Around every registered command, e.g. the drawing window shows what was drawn.
  std::function<void(const std::string& name)> before_command;
  std::function<void(const std::string& name)> after_command;

 private:
  struct Bound {
    std::string name;
    QWidget* widget;
  };
  template <typename Action>
  void Guarded(const std::string& name, Action&& action);
  void Show_Control(const Bound& bound);
  void Bind(const std::string& name, QWidget* widget);

  context::Context& ctx_;
  std::vector<Bound> bound_;
  bool busy_ = false;
  bool showing_ = false;
};

}  // namespace vever::entry
