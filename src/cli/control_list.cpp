/*
 * Prints the window's controls as a table with one line per control, in the order
 * Controls_As_Shown gives them. All rows are collected first, because the column widths depend on
 * the longest cell, and then each row is padded and written. The default column is read from the
 * given context, so it shows whatever values that context holds at the time.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "cli/run_command.h"
#include "cli/text_columns.h"
#include "context/control_input.h"
#include "context/main_window_state.h"

namespace vever::cli {

namespace {

using context::ControlKind;

const char* Kind_Name(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
      return "label";
    case ControlKind::TextBox:
      return "text";
    case ControlKind::MultiLineText:
      return "multiline";
    case ControlKind::ComboBox:
      return "combo";
    case ControlKind::CheckBox:
      return "check";
    case ControlKind::OptionButton:
      return "option";
    case ControlKind::CommandButton:
      return "button";
    case ControlKind::Frame:
      return "frame";
    case ControlKind::UpDown:
      return "updown";
    case ControlKind::ListBox:
      return "list";
    case ControlKind::DriveList:
      return "drives";
    case ControlKind::FolderList:
      return "folders";
    case ControlKind::FileList:
      return "files";
    case ControlKind::Tab:
      return "tabs";
    case ControlKind::StatusBar:
      return "statusbar";
    case ControlKind::Timer:
      return "timer";
  }
  // Reached only by a value outside the cases above. The switch has no default, so compilers that
  // check enum switches can warn when a kind is added.
  return "?";
}

// What --show would print for the control, on one line; "index N" for a list of items.
std::string Default_Of(const context::Context& ctx, const context::Control& control) {
  // Kinds with a value of their own break out to the text lookup below, lists and tabs report
  // their selected index, and the rest have an empty cell.
  switch (control.kind) {
    case ControlKind::TextBox:
    case ControlKind::MultiLineText:
    case ControlKind::ComboBox:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      break;
    case ControlKind::ListBox:
    case ControlKind::FileList:
    case ControlKind::Tab:
      return "index " + std::to_string(control.list_index);
    default:
      return {};
  }
  std::string text;
  context::Control_Value_Text(ctx, control.name, text);
  std::string line;
  for (const char c : text) {
    // CR is dropped and LF is written as a backslash and an n, so a multi-line text "a\r\nb" shows
    // as a\nb and the table row stays on one line.
    if (c == '\r') continue;
    line += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return line;
}

using Row = std::array<std::string, 5>;

}  // namespace

void Print_Control_List(const context::Context& ctx, std::ostream& out) {
  std::vector<Row> rows{{"control", "tab", "kind", "caption", "default"}};
  for (const context::ShownControl& shown : context::Controls_As_Shown(ctx.controls)) {
    const context::Control& control = ctx.controls.At(shown.name);
    rows.push_back({shown.name, shown.place.empty() ? "-" : shown.place, Kind_Name(control.kind),
                    shown.caption.empty() ? "-" : shown.caption, Default_Of(ctx, control)});
  }
  // Four widths for five columns: the last column is never padded, so a long default does not
  // widen the other rows.
  std::array<int, 4> widths{};
  // Measured with Display_Width rather than the byte count, because captions may hold characters
  // that take several bytes or two columns.
  for (const Row& row : rows)
    for (std::size_t i = 0; i < widths.size(); ++i) widths[i] = std::max(widths[i], Display_Width(row[i]));
  for (const Row& row : rows) {
    std::string line;
    // Two blanks separate the columns: if the widest name takes 10 columns, the next cell starts
    // at column 12.
    for (std::size_t i = 0; i < widths.size(); ++i) line += Padded(row[i], widths[i] + 2);
    line += row.back();
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
}

}  // namespace vever::cli
