#pragma once
// A survey coordinate grid in model space: inner and thick outer frame, a symbol block at every
// grid node and the corner coordinates in kilometres. Drawing units are the survey metres.
#include <cstdint>
#include <string>

#include "cadhost/model/drawing.h"
#include "context/context.h"

namespace vever::tools {

inline constexpr const char* kGridLayer = "PMTK";
inline constexpr const char* kLowerLeftPrompt = "请输入平面图左下角位置点：";
inline constexpr const char* kUpperRightPrompt = "请输入平面图右上角位置点：：";

// What stops the grid before it draws anything.
inline constexpr const char* kGridScaleInvalid = "比例应为不小于1的数字，请修改比例";
inline constexpr const char* kGridCornerInvalid = "坐标网角点坐标应为数字，请修改或点选角点";
inline constexpr const char* kGridTooLarge = "坐标网的网格点过多，请检查角点坐标和比例";

// Grids beyond this many nodes are refused: a slip in a corner box must not hang the program.
inline constexpr long long kMaxGridNodes = 100000;

struct GridArea {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  long long scale = 0;  // the denominator n of 1:n
};

// Command9(member): the grid for member 1; any other member does nothing.
void Click_Command9(context::Context& ctx, int member);

// The grid of the area; the area is taken as valid.
void Draw_Coordinate_Grid(context::Context& ctx, const GridArea& area);

// The block file of a node: corners first, then the left, right, bottom and top edge.
const char* Grid_Node_Block(const GridArea& area, double x, double y);

// One coordinate label: height `height`, width factor 0.7, text style "ST"; `flag` 1 centres it
// on the point, any other value starts it there.
void Write_ZBXY(context::Context& ctx, const std::string& text, cadhost::Point at, std::int16_t flag,
                std::int16_t height);

// Command18(member): 0 picks the lower-left corner into Text11(0)/(1), 1 the upper-right corner
// into Text11(2)/(3). A failed pick leaves the boxes as they were.
void Click_Command18(context::Context& ctx, int member);

}  // namespace vever::tools
