#pragma once
// The frame of an adit record sheet along the profile: the explanation bar, three band lines
// above the base line and four titled rows below it.
#include <string>

#include "context/context.h"

namespace vever::tools {

// Command17 "绘制平洞".
void Click_Command17(context::Context& ctx);

// Three band lines 45, 90 and 135 above the base line, the profile's length long.
void Draw_Adit_Bands(context::Context& ctx, double x, double y);

// One row below the base line: both ends and the bottom (the row above closes it), the right edge
// of its title cell, and the title centred in that cell.
void Draw_Adit_Row(context::Context& ctx, double x, double y, double top, double height,
                   const std::string& title);

}  // namespace vever::tools
