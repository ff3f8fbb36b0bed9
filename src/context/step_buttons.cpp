/*
 * Turns one press of a step button into new text for its box. The button number picks the table
 * row that names the box, the box's text is read leniently as a number, and the rule for that
 * number produces the next text. The table order and the cases of Stepped_Text share the numbering
 * 1 to 6, so a change to one needs the same change in the other.
 */
#include "context/step_buttons.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "base/numbers.h"

namespace vever::context {

namespace {

constexpr std::array<StepButton, 6> kButtons{{
    {"UpDown1", "Text6", "paper width by the paper step"},
    {"UpDown2", "Text2(0)", "legend columns by 1, not below 1"},
    {"UpDown3", "Text2(1)", "legend column width by 10, not below 20"},
    {"UpDown4", "Text2(2)", "legend row spacing by 1, not below 1"},
    {"UpDown5", "Text10(0)", "title text height by 0.1"},
    {"UpDown6", "Text10(1)", "title width factor by 0.05, not below 0.05"},
}};

// A little slack so that 0.10 - 0.05 counts as 0.05 whatever the binary rounding.
constexpr double kSlack = 1e-9;

// The fraction is dropped before the step in both directions: with a step of 50, 297.5 becomes 347
// going up and 247 going down.
std::string Paper_Width_Step(const ControlState& controls, double value, StepDirection direction) {
  const double whole = std::trunc(value);
  const double step = controls.paper_step;
  return base::Format_General(direction == StepDirection::Up ? whole + step : whole - step);
}

// Steps by `step`; going down only while the value is above `floor`. Empty when nothing changes.
std::string Bounded_Step(double value, double step, double floor, StepDirection direction) {
  if (direction == StepDirection::Up) return base::Format_General(value + step);
  if (value > floor) return base::Format_General(value - step);
  return {};
}

std::string Title_Width_Step(double value, StepDirection direction) {
  if (direction == StepDirection::Up) return base::Format_Pattern(value + 0.05, "0.00");
  const double lowered = value - 0.05;
  // Both 0.10 (lowered to 0.05) and 0.07 (lowered to 0.02) end at this smallest factor.
  if (lowered <= 0.05 + kSlack) return "0.05";
  return base::Format_Pattern(lowered, "0.00");
}

std::string Stepped_Text(const ControlState& controls, int number, double value, StepDirection direction) {
  const bool up = direction == StepDirection::Up;
  switch (number) {
    case 1:
      return Paper_Width_Step(controls, value, direction);
    case 2:
      return Bounded_Step(value, 1, 1, direction);
    case 3:
      return Bounded_Step(value, 10, 20, direction);
    case 4:
      return Bounded_Step(value, 1, 1, direction);
    case 5:
      return base::Format_Pattern(up ? value + 0.1 : value - 0.1, "0.0");
    case 6:
      return Title_Width_Step(value, direction);
  }
  throw std::logic_error("no step button UpDown" + std::to_string(number));
}

}  // namespace

const std::array<StepButton, 6>& Step_Buttons() { return kButtons; }

void Press_Step_Button(ControlState& controls, int number, StepDirection direction) {
  // This must come before the table lookup, which indexes with number - 1.
  if (number < 1 || number > static_cast<int>(kButtons.size()))
    throw std::logic_error("no step button UpDown" + std::to_string(number));
  const std::string box(kButtons[number - 1].box);
  const double value = base::Lenient_Number(controls.Text(box));
  std::string text = Stepped_Text(controls, number, value, direction);
  // Empty text means that the value may go no lower; the box then keeps its text as typed, without
  // being reformatted.
  if (!text.empty()) controls.Set_Text(box, std::move(text));
}

}  // namespace vever::context
