#pragma once
// The step (up-down) buttons UpDown1 to UpDown6 of the main window.
#include <array>
#include <string_view>

#include "context/control_state.h"

namespace vever::context {

enum class StepDirection { Up, Down };

struct StepButton {
  std::string_view name;     // "UpDown2"
  std::string_view box;      // the text box it steps
  std::string_view summary;  // what it steps, and by how much
};

// UpDown1 .. UpDown6 in order.
const std::array<StepButton, 6>& Step_Buttons();

// Steps the box of UpDown<number> (1..6) within its limits and writes it back in its text form;
// any other number is a logic_error.
void Press_Step_Button(ControlState& controls, int number, StepDirection direction);

}  // namespace vever::context
