#pragma once
// The sheet around a profile: outer and inner border of any paper size, and the title block.
#include <string>

#include "cadhost/model/drawing.h"
#include "context/context.h"

namespace vever::sheet {

inline constexpr const char* kCornerPrompt = "请输入图框外边线的左下角坐标：";

enum class Orientation { Horizontal, Vertical };

// Where the title block goes on a sheet and which one it is.
struct TitleBlockPlace {
  cadhost::Point corner;           // lower-right corner of the title block
  bool large_block = false;        // "tuqi0-1", else "tuqi2-4"
};

// `sheet_corner` is the lower-left corner of the outer border; `height` and `width` are the
// paper boxes Text5 and Text6. Horizontal sheets lie `width` across, vertical ones `height`.
TitleBlockPlace Place_Title_Block(cadhost::Point sheet_corner, double height, double width,
                                  Orientation orientation);

// The title-block drawing, "tqpath" with the file name appended.
std::string Title_Block_File(const context::Context& ctx, bool large_block);

// Outer border of width 0 and inner border of width 1, both open polylines whose last vertex
// repeats the first. `orientation` is 0 for horizontal, -1 for vertical.
void Draw_Sheet_Frame(context::Context& ctx, double x0, double y0, double w, double h, int orientation);

// The seven title-block texts at their cells, then the block at the corner, scale 10.
void Draw_Title_Block(context::Context& ctx, cadhost::Point corner, bool large_block);

// "绘制图框".
void Click_Command10(context::Context& ctx);

}  // namespace vever::sheet
