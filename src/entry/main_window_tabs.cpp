/*
 * Builds the six pages of the main window, each a plain widget filled with frames, grids and rows.
 * The builders ask the ControlBinding for labels, boxes and buttons by name and only place what it
 * returns; the drive, folder and file lists come from the FileBrowser instead. The helpers at the
 * top hold the repeated patterns: a labelled field, a centred row of buttons, a frame of check
 * boxes. No builder calls another or keeps anything after it returns. Each hands back its page as
 * a Qt child of the parent passed in, and putting it under a tab is left to the caller.
 */
#include "entry/main_window_tabs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <string>

#include "entry/control_binding.h"
#include "entry/file_browser.h"

namespace vever::entry {

namespace {

// Combo5 and Combo6 are given this width too, so a change here reaches more than the text boxes.
constexpr int kBoxWidth = 90;  // short number boxes
constexpr int kButtonHeight = 30;

// Label, box and, when named, step buttons on one row of a grid.
void Add_Field(ControlBinding& bind, QGridLayout* grid, int row, const std::string& label,
               const std::string& box, const std::string& steps = {}, bool short_box = true) {
  // The controls are made as children of the widget the grid is installed on. The grid must
  // therefore already be the layout of a widget; for a free-standing grid parentWidget() is null.
  QWidget* parent = grid->parentWidget();
  grid->addWidget(bind.Label(label, parent), row, 0, Qt::AlignRight | Qt::AlignVCenter);
  QLineEdit* edit = bind.Text(box, parent);
  if (short_box) edit->setFixedWidth(kBoxWidth);
  // The box and its step buttons share one grid cell through this inner row. The small spacing
  // keeps the buttons against the box, and the stretch at the end pushes both to the left, so
  // fields with and without step buttons line up.
  auto* field = new QHBoxLayout;
  field->setSpacing(2);
  field->addWidget(edit);
  if (!steps.empty()) field->addWidget(bind.Step_Buttons(steps, parent));
  field->addStretch(1);
  grid->addLayout(field, row, 1);
}

// Like Add_Field, this needs a grid already installed on a widget. A width of 0 leaves the combo
// at the size the layout gives it.
void Add_Combo_Field(ControlBinding& bind, QGridLayout* grid, int row, const std::string& label,
                     const std::string& combo, int width = 0) {
  QWidget* parent = grid->parentWidget();
  grid->addWidget(bind.Label(label, parent), row, 0, Qt::AlignRight | Qt::AlignVCenter);
  QComboBox* box = bind.Combo(combo, parent);
  if (width > 0) box->setFixedWidth(width);
  grid->addWidget(box, row, 1);
}

QPushButton* Big_Button(ControlBinding& bind, const std::string& name, QWidget* parent) {
  QPushButton* button = bind.Button(name, parent);
  // These are minimums and not fixed sizes, so a long caption can still widen its button.
  button->setMinimumHeight(kButtonHeight);
  button->setMinimumWidth(110);
  return button;
}

// The stretches at both ends centre the buttons. The row is returned without a parent, so the
// buttons are given theirs explicitly, and the caller must add the row to a layout, which then
// owns it.
QHBoxLayout* Button_Row(ControlBinding& bind, QWidget* parent, std::initializer_list<const char*> names) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (const char* name : names) row->addWidget(Big_Button(bind, name, parent));
  row->addStretch(1);
  return row;
}

// Fills the frame row by row in the order of the list; the index inside a name plays no part in
// the placing. With 3 columns the item at position 7 goes to row 7 / 3 = 2, column 7 % 3 = 1. The
// column count must not be zero. Callers may add further controls to the grid, but have to work
// out the free cells themselves.
QGroupBox* Check_Frame(ControlBinding& bind, const std::string& frame_name, QWidget* parent,
                       std::initializer_list<const char*> checks, int columns) {
  QGroupBox* frame = bind.Frame(frame_name, parent);
  auto* grid = new QGridLayout(frame);
  int i = 0;
  for (const char* name : checks) {
    grid->addWidget(bind.Check(name, frame), i / columns, i % columns);
    ++i;
  }
  return frame;
}

}  // namespace

QWidget* Build_File_Tab(ControlBinding& bind, FileBrowser& browser, QWidget* parent) {
  auto* tab = new QWidget(parent);
  auto* layout = new QVBoxLayout(tab);
  // This grid has no parent widget until addLayout below, so Add_Field could not find a parent
  // through it; the controls name the tab directly.
  auto* paths = new QGridLayout;
  paths->addWidget(bind.Label("labzp", tab), 0, 0);
  paths->addWidget(bind.Text("txt_zppath", tab), 0, 1);
  paths->addWidget(bind.Label("labzk", tab), 1, 0);
  paths->addWidget(bind.Text("txt_zkpath", tab), 1, 1);
  layout->addLayout(paths);

  QGroupBox* frame = bind.Frame("Frame1(1)", tab);
  auto* lists = new QGridLayout(frame);
  // The browser's lists are moved into this frame, which from here on owns them as their Qt
  // parent. The casts give the three list types one common type, without which the braced list
  // would not compile.
  for (QWidget* list :
       {static_cast<QWidget*>(browser.Drive_List()), static_cast<QWidget*>(browser.Folder_List()),
        static_cast<QWidget*>(browser.File_List())})
    list->setParent(frame);
  lists->addWidget(browser.Drive_List(), 0, 0);
  lists->addWidget(browser.Folder_List(), 1, 0);
  // The file list fills the right column over both rows, beside the drive list and the folder
  // list.
  lists->addWidget(browser.File_List(), 0, 1, 2, 1);
  lists->setColumnStretch(0, 1);
  lists->setColumnStretch(1, 1);
  layout->addWidget(frame, 1);
  auto* check = new QHBoxLayout;
  check->addWidget(bind.Check("chk_jc", tab));
  check->addStretch(1);
  check->addWidget(Big_Button(bind, "cmd_dr", tab));
  check->addWidget(Big_Button(bind, "cmd_jc", tab));
  layout->addLayout(check);
  layout->addLayout(Button_Row(bind, tab, {"Command15", "Command1", "Command14", "Command12"}));
  return tab;
}

QWidget* Build_General_Tab(ControlBinding& bind, QWidget* parent) {
  auto* tab = new QWidget(parent);
  auto* outer = new QVBoxLayout(tab);
  QGroupBox* all = bind.Frame("fram1", tab);
  auto* layout = new QGridLayout(all);

  QGroupBox* axes = bind.Frame("Frame1(0)", all);
  auto* axes_layout = new QHBoxLayout(axes);
  axes_layout->addWidget(bind.Combo("Combo3", axes));
  layout->addWidget(axes, 0, 0);

  QGroupBox* bar = bind.Frame("Frame5", all);
  auto* bar_layout = new QGridLayout(bar);
  bar_layout->addWidget(bind.Option("Option1(0)", bar), 0, 0);
  bar_layout->addWidget(bind.Option("Option1(1)", bar), 0, 1);
  // The two format fields get a grid of their own inside one cell that spans both columns. Their
  // label column then does not set the width of the option and check columns around them, and
  // Add_Field finds its parent widget through the new grid.
  auto* format_host = new QWidget(bar);
  bar_layout->addWidget(format_host, 1, 0, 1, 2);
  auto* format_grid = new QGridLayout(format_host);
  format_grid->setContentsMargins(0, 0, 0, 0);
  Add_Field(bind, format_grid, 0, "Label8(0)", "Text13(0)");
  Add_Field(bind, format_grid, 1, "Label8(1)", "Text13(1)");
  int row = 2;
  for (const char* name : {"Check1(1)", "Check1(2)", "Check1(3)", "Check1(4)", "Check1(5)"}) {
    // Counting starts at 2 so that rows 0 and 1 stay with the options and the format fields: 2
    // gives row 2, column 0; 3 gives row 2, column 1; the last, 6, gives row 4, column 0.
    bar_layout->addWidget(bind.Check(name, bar), row / 2 + 1, row % 2);
    ++row;
  }
  layout->addWidget(bar, 1, 0);

  QGroupBox* lines =
      Check_Frame(bind, "Frame2", all,
                  {"Check2(7)", "Check2(6)", "Check2(8)", "Check2(9)", "chk_pb(1)", "Check2(5)", "Check2(0)",
                   "Check2(4)", "Check2(1)", "Check2(2)", "Check2(3)", "chk_tc"},
                  2);
  // Spans two rows, so it stands beside both the axes frame and the bar frame; the frame after it
  // takes the full width below them.
  layout->addWidget(lines, 0, 1, 2, 1);
  QGroupBox* interpretation =
      Check_Frame(bind, "Frame_js", all, {"chk_js(0)", "chk_js(1)", "chk_js(2)", "chk_js(3)"}, 2);
  layout->addWidget(interpretation, 2, 0, 1, 2);
  layout->setRowStretch(1, 1);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);
  outer->addWidget(all, 1);
  QHBoxLayout* buttons = Button_Row(bind, tab, {"Command2", "Command3"});
  // A widget of its own is needed here, because Add_Field takes the parent from the grid and the
  // button row is not yet installed anywhere.
  auto* pinch_host = new QWidget(tab);
  auto* pinch = new QGridLayout(pinch_host);
  pinch->setContentsMargins(0, 0, 0, 0);
  Add_Field(bind, pinch, 0, "lab_js", "txt_js");
  // The last item of the row is its closing stretch, so count() - 1 inserts just before it. The
  // row holds stretch, two buttons, stretch: the field goes in at 3 and cmd_js at 4, and the group
  // stays centred.
  buttons->insertWidget(buttons->count() - 1, pinch_host);
  buttons->insertWidget(buttons->count() - 1, Big_Button(bind, "cmd_js", tab));
  outer->addLayout(buttons);
  return tab;
}

QWidget* Build_Borehole_Tab(ControlBinding& bind, QWidget* parent) {
  auto* tab = new QWidget(parent);
  auto* layout = new QVBoxLayout(tab);
  QGroupBox* holes = bind.Frame("Frame4", tab);
  auto* holes_layout = new QHBoxLayout(holes);
  holes_layout->addWidget(bind.Option("zp_zkf(0)", holes));
  holes_layout->addWidget(bind.Option("zp_zkf(1)", holes));
  QComboBox* hole = bind.Combo("Combo2", holes);
  hole->setMinimumWidth(140);
  holes_layout->addWidget(hole);
  holes_layout->addStretch(1);
  layout->addWidget(holes);

  QGroupBox* items = Check_Frame(
      bind, "Frame9", tab,
      {"chk_zk(0)", "chk_zk(8)", "chk_zk(10)", "chk_zk(11)", "chk_zk(4)", "chk_zk(15)", "chk_zk(3)",
       "chk_zk(1)", "chk_zk(2)", "chk_zk(6)", "chk_zk(12)", "chk_zk(13)", "chk_zk(14)", "chk_zk(7)"},
      3);
  // The cast holds because Check_Frame installs a QGridLayout on each frame it returns.
  auto* grid = static_cast<QGridLayout*>(items->layout());
  QComboBox* style = bind.Combo("Combo6", items);
  style->setFixedWidth(kBoxWidth);
  // The 14 checks in 3 columns end at position 13, which is row 4, column 1. This cell is the
  // first free one, right beside chk_zk(7). Adding or removing a check above means moving this
  // combo and the check in row 5 as well.
  grid->addWidget(style, 4, 2);
  grid->addWidget(bind.Check("chk_pb(0)", items), 5, 0);
  layout->addWidget(items, 1);
  layout->addLayout(Button_Row(bind, tab, {"Command4"}));
  return tab;
}

QWidget* Build_Sheet_Tab(ControlBinding& bind, QWidget* parent) {
  auto* tab = new QWidget(parent);
  auto* layout = new QGridLayout(tab);

  QGroupBox* paper = bind.Frame("Frame6(0)", tab);
  auto* paper_grid = new QGridLayout(paper);
  // The label takes row 0 across both columns, which is why the fields start at row 1.
  paper_grid->addWidget(bind.Label("Label1(4)", paper), 0, 0, 1, 2);
  Add_Field(bind, paper_grid, 1, "Label4", "Text5");
  Add_Field(bind, paper_grid, 2, "Label2", "Text6", "UpDown1");
  Add_Combo_Field(bind, paper_grid, 3, "Label6(0)", "Combox", 170);
  layout->addWidget(paper, 0, 0);

  QGroupBox* insertion = bind.Frame("Frame7", tab);
  auto* insertion_grid = new QGridLayout(insertion);
  Add_Field(bind, insertion_grid, 0, "Label6(1)", "Text8");
  Add_Field(bind, insertion_grid, 1, "Label6(2)", "Text9");
  insertion_grid->addWidget(bind.Check("Check3", insertion), 2, 1);
  layout->addWidget(insertion, 1, 0);

  QGroupBox* direction = bind.Frame("Frame10", tab);
  auto* direction_layout = new QHBoxLayout(direction);
  direction_layout->addWidget(bind.Option("Option2(0)", direction));
  direction_layout->addWidget(bind.Option("Option2(1)", direction));
  layout->addWidget(direction, 2, 0);

  QGroupBox* title = bind.Frame("Frame14", tab);
  auto* title_grid = new QGridLayout(title);
  const std::pair<const char*, const char*> rows[] = {{"Label1(10)", "Text7(0)"}, {"Label1(5)", "Text7(1)"},
                                                      {"Label1(12)", "Text7(2)"}, {"Label1(13)", "Text7(3)"},
                                                      {"Label1(14)", "Text7(4)"}, {"Label1(6)", "Text7(5)"}};
  // Runs on through the whole title block: the six fields take rows 0 to 5, the combo row 6, and
  // the button line row 7. A further pair in the table moves the rest down by itself.
  int row = 0;
  for (const auto& [label, box] : rows) Add_Field(bind, title_grid, row++, label, box, {}, false);
  Add_Combo_Field(bind, title_grid, row++, "Label1(11)", "Combo1");
  auto* title_buttons = new QHBoxLayout;
  title_buttons->addWidget(bind.Check("Check4", title));
  title_buttons->addStretch(1);
  title_buttons->addWidget(Big_Button(bind, "Command16", title));
  title_grid->addLayout(title_buttons, row, 0, 1, 2);
  // Covers the three rows of the frames on the left. The column stretch below gives spare width to
  // this side first.
  layout->addWidget(title, 0, 1, 3, 1);
  layout->setColumnStretch(1, 1);
  // Row 4 is the first free row under the paper fields, which end with the combo in row 3.
  paper_grid->addWidget(bind.Check("chk_pb", paper), 4, 0, 1, 2);
  layout->addLayout(Button_Row(bind, tab, {"Command10", "cmd_pb"}), 3, 0, 1, 2);
  return tab;
}

QWidget* Build_Legend_Tab(ControlBinding& bind, QWidget* parent) {
  auto* tab = new QWidget(parent);
  auto* layout = new QHBoxLayout(tab);
  auto* list_side = new QVBoxLayout;
  auto* list_buttons = new QHBoxLayout;
  list_buttons->addWidget(Big_Button(bind, "Command8", tab));
  list_buttons->addWidget(Big_Button(bind, "Command5", tab));
  list_buttons->addStretch(1);
  list_side->addLayout(list_buttons);
  // The stretch gives the text box all the height the two buttons above it leave.
  list_side->addWidget(bind.Multi_Line_Text("Text1", tab), 1);
  layout->addLayout(list_side, 1);

  auto* settings_side = new QVBoxLayout;
  QGroupBox* frame = bind.Frame("Frame3", tab);
  auto* grid = new QGridLayout(frame);
  Add_Field(bind, grid, 0, "Label1(0)", "Text2(0)", "UpDown2");
  Add_Field(bind, grid, 1, "Label1(3)", "Text2(1)", "UpDown3");
  Add_Field(bind, grid, 2, "Label1(7)", "Text2(2)", "UpDown4");
  Add_Field(bind, grid, 3, "Label1(1)", "Text3");
  Add_Field(bind, grid, 4, "Label1(2)", "Text4");
  grid->addWidget(bind.Check("check5", frame), 5, 1);
  settings_side->addWidget(frame);
  // Keeps the frame at the top and pushes Command6 to the bottom of the column.
  settings_side->addStretch(1);
  settings_side->addWidget(Big_Button(bind, "Command6", tab));
  layout->addLayout(settings_side);
  return tab;
}

QWidget* Build_Other_Tab(ControlBinding& bind, QWidget* parent) {
  auto* tab = new QWidget(parent);
  auto* layout = new QHBoxLayout(tab);
  auto* buttons = new QVBoxLayout;
  for (const char* name : {"Command7", "Command11", "Command17", "Command9(1)", "Command13"})
    buttons->addWidget(Big_Button(bind, name, tab));
  buttons->addStretch(1);
  layout->addLayout(buttons);

  auto* frames = new QVBoxLayout;
  QGroupBox* title = bind.Frame("Frame8", tab);
  auto* title_grid = new QGridLayout(title);
  Add_Field(bind, title_grid, 0, "Label3(0)", "Text10(0)", "UpDown5");
  Add_Field(bind, title_grid, 1, "Label3(1)", "Text10(1)", "UpDown6");
  Add_Combo_Field(bind, title_grid, 2, "Label5", "Combo4", 120);
  frames->addWidget(title);

  QGroupBox* grid_frame = bind.Frame("Frame11", tab);
  auto* grid = new QGridLayout(grid_frame);
  Add_Field(bind, grid, 0, "Label7(0)", "Text11(0)");
  Add_Field(bind, grid, 1, "Label7(1)", "Text11(1)");
  // Add_Field uses columns 0 and 1, so column 2 is free for a button. It spans rows 0 and 1,
  // beside the two fields it stands next to; Command18(1) does the same for rows 2 and 3.
  grid->addWidget(bind.Button("Command18(0)", grid_frame), 0, 2, 2, 1);
  Add_Field(bind, grid, 2, "Label7(3)", "Text11(2)");
  Add_Field(bind, grid, 3, "Label7(4)", "Text11(3)");
  grid->addWidget(bind.Button("Command18(1)", grid_frame), 2, 2, 2, 1);
  Add_Combo_Field(bind, grid, 4, "Label7(5)", "Combo5", kBoxWidth);
  // Text12(1) stands above Text12(0): the row decides the place, not the index in the name.
  Add_Field(bind, grid, 5, "Label7(6)", "Text12(1)");
  Add_Field(bind, grid, 6, "Label7(2)", "Text12(0)");
  frames->addWidget(grid_frame);
  frames->addStretch(1);
  layout->addLayout(frames, 1);
  return tab;
}

}  // namespace vever::entry
