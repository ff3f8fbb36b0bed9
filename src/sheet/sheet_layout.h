#pragma once
// "自动排版": a drawn profile on one sheet. The legend goes right of the profile, top-aligned, the
// title centred above both, and the frame with its title block around it all, on the smallest
// paper of the list that holds everything at 1:1 (or on the paper in the boxes with chk_pb).
#include <optional>
#include <vector>

#include "context/command_registry.h"
#include "context/context.h"
#include "sheet/drawing_extents.h"
#include "sheet/sheet_frame.h"

namespace vever::sheet {

inline constexpr double kLayoutGap = 10;  // between the pieces, and between them and the border
inline constexpr const char* kNothingToLayOut = "图中没有剖面图，请先绘图";
inline constexpr const char* kNoPaperLargeEnough =
    "图幅列表中没有能容纳剖面图、图例和图名的图幅，已用最大的图幅";
inline constexpr const char* kChosenPaperTooSmall = "所选图幅容纳不下剖面图、图例和图名";

// The title block as inserted: width and height.
struct TitleBlockSize {
  double width, height;
};
TitleBlockSize Title_Block_Size(bool large_block);

// The lower-left corner of a sheet of `size` (height and width as the paper list gives them, via
// `paper_height` for the title block's choice) on which every piece lies inside the inner border,
// kLayoutGap clear of it and of the title block; none when the sheet is too small.
std::optional<cadhost::Point> Fit_Sheet(const std::vector<Box>& pieces, const SheetSize& size,
                                        double paper_height);

void Lay_Out_Sheet(context::Context& ctx);
void Register_Layout_Command(context::CommandRegistry& registry);

}  // namespace vever::sheet
