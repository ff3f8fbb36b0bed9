/*
 * Applies a user's input to controls by name, for the window and for scripted settings alike. Each
 * entry point looks the control up, rejects a value or index its kind cannot take, changes the
 * state and then, for checks, options and list choices, runs the change handlers through
 * ctx.commands. Problems come back as a Status with a readable reason, and a rejected input leaves
 * the control as it was. Text typed into a box or combo runs no handlers.
 */
#include "context/control_input.h"

#include <string>

#include "context/command_registry.h"

namespace vever::context {

namespace {

using base::Status;

const Control* Find_Control(const Context& ctx, std::string_view name) {
  return ctx.controls.Has(name) ? &ctx.controls.At(name) : nullptr;
}

Status Unknown(std::string_view name) { return Status::Failure("no control named " + std::string(name)); }

Status Cannot_Take(std::string_view name, std::string_view value, std::string_view why) {
  return Status::Failure(std::string(name) + " cannot take the value '" + std::string(value) + "' (" +
                         std::string(why) + ")");
}

void Run_Change(Context& ctx, std::string_view name) {
  // Without a command table the control still changes, but nothing reacts to it.
  if (ctx.commands) ctx.commands->Run_Change(ctx, name);
}

bool Has_Items(ControlKind kind) {
  return kind == ControlKind::ComboBox || kind == ControlKind::ListBox || kind == ControlKind::FileList ||
         kind == ControlKind::Tab;
}

// The text is kept even when no item equals it, with list_index at -1. Among equal items the first
// is selected.
void Set_Combo_Text(Control& combo, std::string_view value) {
  combo.text = std::string(value);
  combo.list_index = -1;
  for (int i = 0; i < static_cast<int>(combo.items.size()); ++i)
    if (combo.items[i] == value) {
      combo.list_index = i;
      break;
    }
}

Status Set_Check(Context& ctx, std::string_view name, std::string_view value) {
  if (value != "0" && value != "1") return Cannot_Take(name, value, "a check box takes 0 or 1");
  const bool on = value == "1";
  // Setting a check box to the state it already has is a success that runs no handlers, so
  // repeating a setting does not repeat its effect.
  if (ctx.controls.Checked(name) == on) return Status::Success();
  // The state is stored before the handlers run, so they read the new value.
  ctx.controls.Set_Checked(name, on);
  Run_Change(ctx, name);
  return Status::Success();
}

// Unlike a check box, an option that is already chosen runs its handlers again. A 0 is refused
// because it would not say which option takes over.
Status Choose_Option(Context& ctx, std::string_view name, std::string_view value) {
  if (value != "1") return Cannot_Take(name, value, "an option is chosen with 1; choose another to clear it");
  ctx.controls.Choose_Option(name);
  Run_Change(ctx, name);
  return Status::Success();
}

}  // namespace

Status Set_Control_Value(Context& ctx, std::string_view name, std::string_view value) {
  const Control* control = Find_Control(ctx, name);
  if (!control) return Unknown(name);
  switch (control->kind) {
    case ControlKind::TextBox:
    case ControlKind::MultiLineText:
      ctx.controls.Set_Text(name, std::string(value));
      return Status::Success();
    case ControlKind::ComboBox:
      Set_Combo_Text(ctx.controls.At(name), value);
      return Status::Success();
    case ControlKind::CheckBox:
      return Set_Check(ctx, name, value);
    case ControlKind::OptionButton:
      return Choose_Option(ctx, name, value);
    default:
      return Cannot_Take(name, value,
                         Has_Items(control->kind) ? "choose an item with .index" : "it holds no value");
  }
}

Status Select_Control_Item(Context& ctx, std::string_view name, int index) {
  const Control* control = Find_Control(ctx, name);
  if (!control) return Unknown(name);
  const std::string shown = std::to_string(index);
  if (!Has_Items(control->kind)) return Cannot_Take(name, shown, "it has no list");
  // -1 stands for no selection, so a list of 3 items takes -1 to 2. The cast keeps the comparison
  // signed; against the unsigned size, -1 would turn into a huge number and be refused.
  if (index < -1 || index >= static_cast<int>(control->items.size()))
    return Cannot_Take(name, shown, "its list has " + std::to_string(control->items.size()) + " items");
  // A tab has its index set directly here, while the other list kinds go through Select_Item.
  if (control->kind == ControlKind::Tab) {
    ctx.controls.At(name).list_index = index;
  } else {
    ctx.controls.Select_Item(name, index);
  }
  // Clearing the selection with -1 runs no handlers; choosing the item already selected does run
  // them.
  if (index >= 0) Run_Change(ctx, name);
  return Status::Success();
}

Status Click_Control(Context& ctx, std::string_view name) {
  const Control* control = Find_Control(ctx, name);
  if (!control) return Unknown(name);
  // A click becomes the opposite value, so it always differs from the current state and gets past
  // the no-change test in Set_Check.
  if (control->kind == ControlKind::CheckBox) return Set_Check(ctx, name, control->value ? "0" : "1");
  if (control->kind == ControlKind::OptionButton) return Choose_Option(ctx, name, "1");
  return Status::Failure(std::string(name) + " is not a check box or option");
}

// `text` is written only on success; for an unknown name it keeps what the caller put there.
Status Control_Value_Text(const Context& ctx, std::string_view name, std::string& text) {
  const Control* control = Find_Control(ctx, name);
  if (!control) return Unknown(name);
  switch (control->kind) {
    case ControlKind::TextBox:
    case ControlKind::MultiLineText:
    case ControlKind::ComboBox:
      text = control->text;
      break;
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      text = control->value ? "1" : "0";
      break;
    // Kinds without a text or an on/off state, file lists and tabs among them, answer with their
    // caption; the selected item is read through Control_Index.
    default:
      text = control->caption;
  }
  return Status::Success();
}

// An index of -1 is a successful answer meaning nothing is selected, so callers have to test the
// Status to detect a failure.
Status Control_Index(const Context& ctx, std::string_view name, int& index) {
  const Control* control = Find_Control(ctx, name);
  if (!control) return Unknown(name);
  if (!Has_Items(control->kind)) return Status::Failure(std::string(name) + " has no list");
  index = control->list_index;
  return Status::Success();
}

}  // namespace vever::context
