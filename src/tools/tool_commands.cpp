/*
 * Binds the drafting tools to the command registry, so a tool's click handler can be reached by a
 * control name or a short alias. Handlers that take a member index are wrapped in lambdas that fix
 * the index; those with the plain context signature are passed as they are. The up and down steps
 * of the code writer's two boxes are added by a helper, between the code writer and the grid.
 */
#include "tools/tool_commands.h"

#include <string>

#include "tools/adit_section.h"
#include "tools/code_writer.h"
#include "tools/coordinate_grid.h"
#include "tools/terrain_export.h"

namespace vever::tools {

namespace {

void Register_Code_Steps(context::CommandRegistry& registry) {
  for (int member : {0, 1}) {
    const std::string name = "WriteDc.UpDown1(" + std::to_string(member) + ")";
    const std::string box =
        member == 0 ? "WriteDc.Text1(0): main symbol height" : "WriteDc.Text1(1): width ratio";
    // The loop adds four commands, from WriteDc.UpDown1(0).up to WriteDc.UpDown1(1).down. The
    // lambdas copy member because they run after the loop variable is gone.
    registry.Add(name + ".up", "", "up, " + box,
                 [member](context::Context& ctx) { Step_Code_Box(ctx, member, true); });
    registry.Add(name + ".down", "", "down, " + box,
                 [member](context::Context& ctx) { Step_Code_Box(ctx, member, false); });
  }
}

}  // namespace

void Register_Tool_Commands(context::CommandRegistry& registry) {
  registry.Add("WriteDc.Command1", "code", "书写地层代号: stratum code at every picked point until cancelled",
               Click_Write_Code);
  Register_Code_Steps(registry);
  registry.Add("Command9(1)", "grid",
               "绘制任意坐标网: coordinate grid of the corners in Text11 at the scale of Text12(0)",
               [](context::Context& ctx) { Click_Command9(ctx, 1); });
  registry.Add("Command18(0)", "pick-corner-ll", "点选: pick the grid's lower-left corner",
               [](context::Context& ctx) { Click_Command18(ctx, 0); });
  registry.Add("Command18(1)", "pick-corner-ur", "点选: pick the grid's upper-right corner",
               [](context::Context& ctx) { Click_Command18(ctx, 1); });
  registry.Add("Command17", "adit", "绘制平洞: adit record sheet frame along the profile", Click_Command17);
  registry.Add("Command13", "export-terrain",
               "导出地形线坐标: write a picked polyline as a terrain point file", Click_Command13);
}

}  // namespace vever::tools
