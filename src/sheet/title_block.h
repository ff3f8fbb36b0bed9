#pragma once
// The title-block boxes filled from the profile parameter file.
#include <string>

#include "context/context.h"

namespace vever::sheet {

// How the two scales are joined when they differ: the title-block button writes them without a
// blank, the drawing title with one before "横".
enum class ScaleJoin { Tight, Spaced };

// "1：" + horizontal when both denominators are the same number, otherwise
// "纵1：" + vertical + "横1：" + horizontal. A vertical scale that holds no number counts as the
// horizontal one, so the box never reads "纵1：横1：…".
std::string Format_Scale_Text(const std::string& horizontal, const std::string& vertical, ScaleJoin join);

// Text7(1), Text7(2), Text7(3), and Combo1 and Text7(5) when their lines are not empty, from
// pm_lines.
void Fill_Title_Boxes(context::Context& ctx, ScaleJoin join);

// "初始化图签": the title-block boxes from the profile (when its path checks out) and the
// proposed lower-left corner of the sheet.
void Click_Command16(context::Context& ctx);

// 75 left of and 35 below the profile origin, or further left and down where the inner border of
// the sheet in the boxes would cross the explanation bar (whose depth depends on its rows): then
// the border stays one margin clear of the bar.
cadhost::Point Propose_Sheet_Corner(const context::Context& ctx);

}  // namespace vever::sheet
