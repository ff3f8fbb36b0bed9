/*
 * Connects the main window's controls to the code that acts on them. Commands are registered by
 * name and run when invoked, while change handlers are registered per control array and receive
 * the index of the member that changed. The handlers work on the controls of the context passed to
 * them, so nothing here holds state between calls.
 */
#include "context/window_commands.h"

#include <string>

#include "context/paper_sizes.h"
#include "context/select_all.h"
#include "context/step_buttons.h"

namespace vever::context {

namespace {

void Register_Step_Buttons(CommandRegistry& registry) {
  const auto& buttons = Step_Buttons();
  for (int number = 1; number <= static_cast<int>(buttons.size()); ++number) {
    const std::string name(buttons[number - 1].name);
    const std::string what =
        std::string(buttons[number - 1].box) + ": " + std::string(buttons[number - 1].summary);
    // The number is captured by value because the handler runs after this loop has ended; a
    // reference would dangle.
    registry.Add(name + ".up", "", "up, " + what,
                 [number](Context& ctx) { Press_Step_Button(ctx.controls, number, StepDirection::Up); });
    registry.Add(name + ".down", "", "down, " + what,
                 [number](Context& ctx) { Press_Step_Button(ctx.controls, number, StepDirection::Down); });
  }
}

void Register_Change_Handlers(CommandRegistry& registry) {
  registry.On_Change("Combox", [](Context& ctx, int) { Apply_Paper_Choice(ctx.controls); });
  registry.On_Change("Check2", [](Context& ctx, int index) {
    // The other members of the array also arrive here and must not trigger the select-all.
    if (index == 3) Click_All_Profile_Lines(ctx.controls);
  });
  registry.On_Change("chk_zk", [](Context& ctx, int index) {
    if (index == 0) Click_All_Hole_Items(ctx.controls);
  });
}

}  // namespace

void Register_Window_Commands(CommandRegistry& registry) {
  registry.Add("Command12", "", "关  于: no action", [](Context&) {});
  registry.Add("Command14", "", "帮  助: no action", [](Context&) {});
  registry.Add("Command15", "", "网 络: no action", [](Context&) {});
  registry.Add_Click("zp_zkf(0)", "", "全部钻孔: draw every hole");
  Register_Step_Buttons(registry);
  Register_Change_Handlers(registry);
}

}  // namespace vever::context
