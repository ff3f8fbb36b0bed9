#pragma once
// "写图名": the drawing title and its scale line at a picked point.
#include <string>

#include "context/context.h"

namespace vever::sheet {

inline constexpr const char* kTitlePrompt = "请输入书写书写图名位置点：";

// The text style of a font of Combo4; empty for a font the list does not know.
std::string Title_Style(const std::string& font);

void Click_Command7(context::Context& ctx);

}  // namespace vever::sheet
