#pragma once
// "写图名": the drawing title and its scale line at a picked point.
#include <string>

#include "cadhost/model/drawing.h"
#include "context/context.h"

namespace vever::sheet {

inline constexpr const char* kTitlePrompt = "请输入书写书写图名位置点：";

// The text style of a font of Combo4; empty for a font the list does not know.
std::string Title_Style(const std::string& font);

// The title-block boxes from the profile, when its path checks out.
void Refresh_Title_Boxes(context::Context& ctx);
// The title (Text7(1) + Text7(2)) centred at `at` and the scale line 20 below it.
void Write_Drawing_Title(context::Context& ctx, cadhost::Point at);

void Click_Command7(context::Context& ctx);

}  // namespace vever::sheet
