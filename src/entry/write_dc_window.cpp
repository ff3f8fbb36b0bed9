/*
 * Builds a window of three combos, two stepped number boxes and one button, all made by its own
 * ControlBinding. The button's command passes through two hooks of that binding: the first hides
 * the window, the second brings it back through Show_Window and emits Command_Finished.
 */
#include "entry/write_dc_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "context/main_window_state.h"
#include "entry/control_binding.h"

namespace vever::entry {

namespace {

// Must match the name given to the button in the constructor, since both hooks compare against it.
constexpr const char* kWriteCommand = "WriteDc.Command1";

void Add_Row(ControlBinding& bind, QGridLayout* grid, QWidget* parent, int row, const std::string& label,
             QWidget* field) {
  grid->addWidget(bind.Label(label, parent), row, 0, Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(field, row, 1);
}

// Wraps box and step buttons in one widget, as Add_Row takes a single field. Without margins it
// lines up with the bare combos.
QWidget* Box_With_Steps(ControlBinding& bind, QWidget* parent, const std::string& box,
                        const std::string& steps) {
  auto* field = new QWidget(parent);
  auto* layout = new QHBoxLayout(field);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  QLineEdit* edit = bind.Text(box, field);
  edit->setFixedWidth(80);
  layout->addWidget(edit);
  layout->addWidget(bind.Step_Buttons(steps, field));
  layout->addStretch(1);
  return field;
}

}  // namespace

WriteDcWindow::WriteDcWindow(context::Context& ctx, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("WriteDc");
  setWindowTitle(QString::fromUtf8(context::kWriteDcCaption));
  // CustomizeWindowHint drops the default title bar buttons, leaving those listed; there is no
  // maximise button, which suits the fixed size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  binding_ = new ControlBinding(ctx, this);
  auto& bind = *binding_;
  auto* layout = new QVBoxLayout(this);

  QGroupBox* code = bind.Frame("WriteDc.Frame1", this);
  auto* code_grid = new QGridLayout(code);
  Add_Row(bind, code_grid, code, 0, "WriteDc.Label1(2)", bind.Combo("WriteDc.Combo3", code));
  Add_Row(bind, code_grid, code, 1, "WriteDc.Label1(1)", bind.Combo("WriteDc.Combo2", code));
  Add_Row(bind, code_grid, code, 2, "WriteDc.Label1(0)", bind.Combo("WriteDc.Combo1", code));
  layout->addWidget(code);

  QGroupBox* font = bind.Frame("WriteDc.Frame2", this);
  auto* font_grid = new QGridLayout(font);
  Add_Row(bind, font_grid, font, 0, "WriteDc.Label1(3)",
          Box_With_Steps(bind, font, "WriteDc.Text1(0)", "WriteDc.UpDown1(0)"));
  Add_Row(bind, font_grid, font, 1, "WriteDc.Label1(4)",
          Box_With_Steps(bind, font, "WriteDc.Text1(1)", "WriteDc.UpDown1(1)"));
  layout->addWidget(font);

  QPushButton* draw = bind.Button("WriteDc.Command1", this);
  draw->setMinimumHeight(30);
  layout->addWidget(draw);
  // The writer picks in the drawing window: this window steps aside until the command ends.
  bind.before_command = [this](const std::string& name) {
    if (name == kWriteCommand) hide();
  };
  bind.after_command = [this](const std::string& name) {
    // Only the drawing command hid the window, so only it brings the window back; the signal goes
    // out after any command.
    if (name == kWriteCommand) Show_Window();
    emit Command_Finished();
  };
  // Comes last, so that the size hint counts all rows. A hint 230 wide becomes 260, and its height
  // is kept.
  setFixedSize(sizeHint().expandedTo(QSize(260, 0)));
}

void WriteDcWindow::Show_Window() {
  binding_->Show_Model();
  show();
  // Centring happens once, so a place the user has moved the window to is kept afterwards.
  if (!centred_) {
    centred_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  // show() does nothing to a window that is already visible, so it is brought forward here.
  raise();
  activateWindow();
}

}  // namespace vever::entry
