/*
 * Fills the title-block boxes from the profile file and proposes the sheet's lower-left corner.
 * Click_Command16 reads the file before Fill_Title_Boxes, which copies from ctx.pm_lines. The
 * corner comes from the profile origin and the sheet in the boxes, and is written even when the
 * path check fails.
 */
#include "sheet/title_block.h"

#include <algorithm>

#include "base/numbers.h"
#include "data/profile_file.h"
#include "draw/drawing_layers.h"
#include "profile/explanation_bar.h"
#include "sheet/sheet_frame.h"

namespace vever::sheet {

namespace {

bool Holds_Number(const std::string& text) {
  // A lenient result of 0 may mean "0" or no number at all; the strict parse tells them apart.
  return base::Strict_Number(text).has_value() || base::Lenient_Number(text) != 0;
}

}  // namespace

std::string Format_Scale_Text(const std::string& horizontal, const std::string& vertical, ScaleJoin join) {
  // The values are compared as numbers, not as text. Vertical 200 and horizontal 1000 joined
  // tightly give "纵1：200横1：1000".
  if (!Holds_Number(vertical) || base::Lenient_Number(vertical) == base::Lenient_Number(horizontal)) {
    return "1：" + horizontal;
  }
  const char* between = join == ScaleJoin::Spaced ? " 横1：" : "横1：";
  return "纵1：" + vertical + between + horizontal;
}

void Fill_Title_Boxes(context::Context& ctx, ScaleJoin join) {
  const draw::KindLayerScope on_layer(ctx, draw::LayerKind::Frame);
  const context::PmLines& lines = ctx.pm_lines;
  context::ControlState& c = ctx.controls;
  c.Set_Text("Text7(1)", lines[0]);
  c.Set_Text("Text7(2)", lines[1]);
  c.Set_Text("Text7(3)", Format_Scale_Text(lines[6], lines[7], join));
  if (!lines[2].empty()) c.Set_Text("Combo1", lines[2]);
  if (!lines[3].empty()) c.Set_Text("Text7(5)", lines[3]);
}

void Click_Command16(context::Context& ctx) {
  if (data::Check_Profile_Path(ctx)) {
    // Validation messages have been shown; the boxes take whatever lines were read.
    data::Read_Profile_File(ctx);
    Fill_Title_Boxes(ctx, ScaleJoin::Tight);
    ctx.title_boxes_initialised = true;
  }
  const cadhost::Point corner = Propose_Sheet_Corner(ctx);
  ctx.controls.Set_Text("Text8", base::Format_General(corner.x));
  ctx.controls.Set_Text("Text9", base::Format_General(corner.y));
}

cadhost::Point Propose_Sheet_Corner(const context::Context& ctx) {
  const context::ProfileState& p = ctx.profile;
  cadhost::Point corner{p.origin_x - 75, p.origin_y - 35};
  const std::optional<SheetSize> sheet = Sheet_Of_Boxes(ctx.controls);
  if (!sheet) return corner;
  // The inner border keeps as far from the bar as it keeps from the paper's edge.
  const Margins m = Inner_Margins(sheet->orientation, sheet->up);
  const double bar_left = p.origin_x + profile::kBarLeft;
  const double bar_bottom = p.origin_y + profile::Explanation_Bar_Rows(ctx.controls).bottom;
  // One margin lies outside the inner border and one between border and bar. With the origin at 0,
  // a bar starting at -60 and a margin of 25, the corner moves from -75 to -110 and the border
  // stands at -85.
  corner.x = std::min(corner.x, bar_left - 2 * m.left);
  corner.y = std::min(corner.y, bar_bottom - 2 * m.bottom);
  return corner;
}

}  // namespace vever::sheet
