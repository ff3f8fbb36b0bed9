/*
 * Keeps widgets and the context's control model in step. Each factory creates a widget, binds it
 * to a control name and connects its user signals; plain text and tab changes are written straight
 * to the model, while other input runs a handler or command and then redisplays every bound
 * widget. Handlers may therefore change any control in the model without knowing its widget.
 * Displaying must not count as input, which is ensured by signals that only the user triggers or,
 * where Qt offers none, by the showing_ flag.
 */
#include "entry/control_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "context/command_registry.h"
#include "context/control_input.h"
#include "context/guarded_step.h"

namespace vever::entry {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QToolButton* Arrow_Button(const QString& name, Qt::ArrowType arrow, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setArrowType(arrow);
  // A held arrow keeps emitting clicked, so its command runs again and again until release.
  button->setAutoRepeat(true);
  button->setFixedSize(18, 12);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// Brings the list, the selection and the edit text in line with the model, in that order.
// Selecting an item also replaces the edit text, so a typed text differing from the item has to be
// put back last: with index 1 and text "abc", the box ends up showing "abc".
void Show_Combo(QComboBox* combo, const context::Control& control) {
  QStringList items;
  for (const auto& item : control.items) items << Q(item);
  QStringList shown;
  for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
  if (items != shown) {
    combo->clear();
    combo->addItems(items);
  }
  if (combo->currentIndex() != control.list_index) combo->setCurrentIndex(control.list_index);
  if (combo->isEditable() && combo->currentText() != Q(control.text)) combo->setEditText(Q(control.text));
}

void Show_Option(QRadioButton* option, bool chosen) {
  if (option->isChecked() == chosen) return;
  // An exclusive group refuses to clear its checked member; the model says which one is chosen.
  option->setAutoExclusive(false);
  option->setChecked(chosen);
  option->setAutoExclusive(true);
}

}  // namespace

// The arrows are named after the box plus ".up" and ".down". Step_Buttons finds them by these
// names and uses the same strings as command names, so the suffixes must match in both places.
QWidget* Make_Step_Buttons(const QString& name, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(name);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Arrow_Button(name + ".up", Qt::UpArrow, box));
  layout->addWidget(Arrow_Button(name + ".down", Qt::DownArrow, box));
  return box;
}

ControlBinding::ControlBinding(context::Context& ctx, QObject* parent) : QObject(parent), ctx_(ctx) {}

// The control is shown here at once, without showing_ set. Factories therefore call this before
// connecting their signals, or the first display would be written back as input. The widget must
// stay alive as long as the model may be shown.
void ControlBinding::Bind(const std::string& name, QWidget* widget) {
  widget->setObjectName(Q(name));
  bound_.push_back({name, widget});
  Show_Control(bound_.back());
}

template <typename Action>
void ControlBinding::Guarded(const std::string& name, Action&& action) {
  // Handlers guard their own steps; what escapes is recorded, never allowed to end the program.
  context::Run_Step(ctx_, name.c_str(), std::forward<Action>(action));
  // Runs after a failed action too, since it may have changed some controls before it stopped.
  Show_Model();
}

QLabel* ControlBinding::Label(const std::string& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  Bind(name, label);
  return label;
}

QGroupBox* ControlBinding::Frame(const std::string& name, QWidget* parent) {
  auto* frame = new QGroupBox(parent);
  Bind(name, frame);
  return frame;
}

QLineEdit* ControlBinding::Text(const std::string& name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  Bind(name, edit);
  // textEdited comes from typing only, not from setText, so no showing_ check is needed.
  connect(edit, &QLineEdit::textEdited, this,
          [this, name](const QString& text) { ctx_.controls.Set_Text(name, text.toStdString()); });
  return edit;
}

QPlainTextEdit* ControlBinding::Multi_Line_Text(const std::string& name, QWidget* parent) {
  auto* edit = new QPlainTextEdit(parent);
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Bind(name, edit);
  connect(edit, &QPlainTextEdit::textChanged, this, [this, name, edit] {
    // textChanged also fires when the model's text is put into the widget; without the check,
    // displaying would write back to the model.
    if (!showing_) ctx_.controls.Set_Text(name, edit->toPlainText().toStdString());
  });
  return edit;
}

QComboBox* ControlBinding::Combo(const std::string& name, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  // Must come before the connection to lineEdit() below, which is null for a combo box that is not
  // editable.
  combo->setEditable(true);
  // Pressing Enter would otherwise add the typed text to the list, whose items come from the
  // model.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMaxVisibleItems(27);
  Bind(name, combo);
  connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, name](const QString& text) {
    Guarded(name, [&] { context::Set_Control_Value(ctx_, name, text.toStdString()); });
  });
  // activated is emitted for a user's choice only, so selecting an index during display does not
  // run the handler.
  connect(combo, &QComboBox::activated, this, [this, name](int index) {
    Guarded(name, [&] { context::Select_Control_Item(ctx_, name, index); });
  });
  return combo;
}

QCheckBox* ControlBinding::Check(const std::string& name, QWidget* parent) {
  auto* check = new QCheckBox(parent);
  Bind(name, check);
  connect(check, &QCheckBox::clicked, this, [this, name](bool on) {
    Guarded(name, [&] { context::Set_Control_Value(ctx_, name, on ? "1" : "0"); });
  });
  return check;
}

QRadioButton* ControlBinding::Option(const std::string& name, QWidget* parent) {
  auto* option = new QRadioButton(parent);
  Bind(name, option);
  connect(option, &QRadioButton::clicked, this,
          [this, name] { Guarded(name, [&] { context::Click_Control(ctx_, name); }); });
  return option;
}

QPushButton* ControlBinding::Button(const std::string& name, QWidget* parent) {
  auto* button = new QPushButton(parent);
  // Keeps Enter in a dialog's text field from pressing this button.
  button->setAutoDefault(false);
  Bind(name, button);
  connect(button, &QPushButton::clicked, this, [this, name] { Run_Command(name); });
  return button;
}

QWidget* ControlBinding::Step_Buttons(const std::string& name, QWidget* parent) {
  QWidget* box = Make_Step_Buttons(Q(name), parent);
  // Recorded without Bind, so nothing is displayed yet. The box matches none of the types in
  // Show_Control, and only its enabled state follows the model.
  bound_.push_back({name, box});
  for (const char* direction : {".up", ".down"}) {
    auto* arrow = box->findChild<QToolButton*>(Q(name + direction));
    const std::string command = name + direction;
    connect(arrow, &QToolButton::clicked, this, [this, command] { Run_Command(command); });
  }
  return box;
}

void ControlBinding::Tabs(const std::string& name, QTabWidget* tabs) {
  Bind(name, tabs);
  connect(tabs, &QTabWidget::currentChanged, this, [this, name](int index) {
    if (!showing_) ctx_.controls.At(name).list_index = index;
  });
}

void ControlBinding::Run_Command(const std::string& name) {
  // A command may let the event loop run, for instance while it shows a dialog; clicks arriving
  // meanwhile are dropped instead of starting a second command inside the first.
  if (busy_) return;
  // The window gets the name first, and a true result means it has dealt with it. A name that has
  // no registered command either is ignored.
  if (window_action && window_action(name)) return;
  const context::CommandInfo* command = ctx_.commands ? ctx_.commands->Find(name) : nullptr;
  if (!command) return;
  busy_ = true;
  if (before_command) before_command(name);
  Guarded(name, [&] { command->run(ctx_); });
  // Cleared before after_command, so that callback can itself start a command.
  busy_ = false;
  if (after_command) after_command(name);
}

void ControlBinding::Show_Model() {
  showing_ = true;
  for (const Bound& bound : bound_) Show_Control(bound);
  showing_ = false;
}

void ControlBinding::Show_Control(const Bound& bound) {
  const context::Control& control = ctx_.controls.At(bound.name);
  QWidget* widget = bound.widget;
  widget->setEnabled(control.enabled);
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(Q(control.caption));
  } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
    frame->setTitle(Q(control.caption));
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    // Unchanged text is left alone, because setText would move the cursor while the user is
    // typing.
    if (edit->text() != Q(control.text)) edit->setText(Q(control.text));
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
    if (multi->toPlainText() != Q(control.text)) multi->setPlainText(Q(control.text));
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    Show_Combo(combo, control);
  } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
    check->setText(Q(control.caption));
    check->setChecked(control.value);
  } else if (auto* option = qobject_cast<QRadioButton*>(widget)) {
    option->setText(Q(control.caption));
    Show_Option(option, control.value);
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    button->setText(Q(control.caption));
  } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
    // Bounded by both counts: three pages and two captions rename the first two pages and leave
    // the third as it is.
    for (int i = 0; i < tabs->count() && i < static_cast<int>(control.items.size()); ++i)
      tabs->setTabText(i, Q(control.items[i]));
    // An index outside the pages, such as -1, keeps the current page.
    if (control.list_index >= 0 && control.list_index < tabs->count())
      tabs->setCurrentIndex(control.list_index);
  }
}

}  // namespace vever::entry
