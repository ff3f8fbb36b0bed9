/*
 * Connects the sheet's buttons to their handlers: each entry gives the registry a control name, a
 * short command name, a description and the function to call. The handlers themselves live in the
 * included modules.
 */
#include "sheet/sheet_commands.h"

#include "sheet/drawing_title.h"
#include "sheet/sheet_frame.h"
#include "sheet/title_block.h"

namespace vever::sheet {

void Register_Sheet_Commands(context::CommandRegistry& registry) {
  registry.Add("Command16", "title-init", "初始化图签: title-block boxes and sheet corner from the profile",
               Click_Command16);
  registry.Add("Command10", "frame", "绘制图框: sheet borders and title block of the chosen paper size",
               Click_Command10);
  registry.Add("Command7", "title", "写图名: drawing title and scale line at a picked point", Click_Command7);
}

}  // namespace vever::sheet
