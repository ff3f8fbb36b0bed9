#include "sheet/title_block.h"

#include "base/numbers.h"
#include "data/profile_file.h"

namespace vever::sheet {

namespace {

bool Holds_Number(const std::string& text) {
  return base::Strict_Number(text).has_value() || base::Lenient_Number(text) != 0;
}

}  // namespace

std::string Format_Scale_Text(const std::string& horizontal, const std::string& vertical, ScaleJoin join) {
  if (!Holds_Number(vertical) || base::Lenient_Number(vertical) == base::Lenient_Number(horizontal)) {
    return "1：" + horizontal;
  }
  const char* between = join == ScaleJoin::Spaced ? " 横1：" : "横1：";
  return "纵1：" + vertical + between + horizontal;
}

void Fill_Title_Boxes(context::Context& ctx, ScaleJoin join) {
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
  }
  ctx.controls.Set_Text("Text8", base::Format_General(ctx.profile.origin_x - 75));
  ctx.controls.Set_Text("Text9", base::Format_General(ctx.profile.origin_y - 35));
}

}  // namespace vever::sheet
