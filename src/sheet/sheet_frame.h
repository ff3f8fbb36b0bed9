#pragma once
// The sheet around a profile: outer and inner border of any paper size, and the title block.
#include <optional>
#include <string>

#include "cadhost/model/drawing.h"
#include "context/context.h"

namespace vever::sheet {

inline constexpr const char* kCornerPrompt = "请输入图框外边线的左下角坐标：";

enum class Orientation { Horizontal, Vertical };

// The distances of the inner border from the outer one.
struct Margins {
  double left, right, bottom, top;
};
// `up` is the sheet's extent from bottom to top as drawn; sheets taller than A4's 210 take the
// larger margins.
Margins Inner_Margins(Orientation orientation, double up);

// The sheet the boxes describe: Text5 is its height and Text6 its width as the paper list gives
// them, laid horizontally or vertically as Option2 says; none when neither option is chosen.
struct SheetSize {
  Orientation orientation;
  double across;  // left to right as drawn
  double up;      // bottom to top as drawn
};
std::optional<SheetSize> Sheet_Of_Boxes(const context::ControlState& controls);

// Where the title block goes on a sheet and which one it is.
struct TitleBlockPlace {
  cadhost::Point corner;     // lower-right corner of the title block
  bool large_block = false;  // "tuqi0-1", else "tuqi2-4"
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

// The frame of the boxes (Text5, Text6, Option2) at the corner in Text8/Text9, and the title block
// with Check4: "绘制图框" without its pick.
void Draw_Frame_At_Boxes(context::Context& ctx);

// "绘制图框".
void Click_Command10(context::Context& ctx);

}  // namespace vever::sheet
