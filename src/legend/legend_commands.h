#pragma once
// The legend tab: "图例初始化" (Command8), "存    盘" (Command5) and "绘    制" (Command6).
#include "context/command_registry.h"
#include "context/context.h"

namespace vever::legend {

void Click_Command8(context::Context& ctx);
void Click_Command5(context::Context& ctx);
void Click_Command6(context::Context& ctx);
// The list of Text1, saved and drawn at Text3/Text4 with the layout of the tab: "绘    制"
// without its pick.
void Draw_Legend_At_Boxes(context::Context& ctx);

void Register_Legend_Commands(context::CommandRegistry& registry);

inline constexpr const char* kLegendExistsPrompt =
    "图例文件已经存在请选择\r\n1-重新生成图例文件\r\n2-打开图例文件\r\n3-退出";
inline constexpr const char* kLegendExistsTitle = "图例生成器";
inline constexpr const char* kOverwritePrompt = "文件已经存在，覆盖吗？";
inline constexpr const char* kLegendPickPrompt = "请输入图框外边线的左下角坐标：";

}  // namespace vever::legend
