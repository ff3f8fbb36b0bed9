#include "tools/code_writer.h"

#include <optional>
#include <string>

#include "base/numbers.h"
#include "cadhost/session.h"
#include "draw/guarded_entities.h"
#include "draw/profile_session.h"
#include "tools/tool_picks.h"

namespace vever::tools {

namespace {

using cadhost::Point;

constexpr const char* kEpsilonSymbol = "∈";

struct CodeLook {
  std::string main_symbol;
  std::string subscript;
  std::string superscript;
  double height = 0;
  double width_ratio = 0;
};

CodeLook Read_Code_Look(const context::ControlState& c) {
  return {c.Text("WriteDc.Combo3"), c.Text("WriteDc.Combo2"), c.Text("WriteDc.Combo1"),
          base::Lenient_Number(c.Text("WriteDc.Text1(0)")), base::Lenient_Number(c.Text("WriteDc.Text1(1)"))};
}

// Each text is its own step: a refused one (an empty index, say) leaves the others standing.
void Write_Code_At(context::Context& ctx, const CodeLook& look, Point p) {
  const double h = look.height;
  const double s = h / 2 + 0.1;
  draw::Add_Text(ctx, "Write_Code main symbol", look.main_symbol, p, h);
  // The ∈ symbol is wider than the letters, and its superscript sits at a fixed place.
  const bool epsilon = look.main_symbol == kEpsilonSymbol;
  const double dx = epsilon ? h : look.width_ratio * h + 0.1;
  const Point sub_at{p.x + dx, p.y - 0.2};
  const Point sup_at = epsilon ? Point{p.x + 6, p.y + 4} : Point{p.x + dx, p.y + h / 2 + 1};
  draw::Add_Text(ctx, "Write_Code subscript", look.subscript, sub_at, s);
  draw::Add_Text(ctx, "Write_Code superscript", look.superscript, sup_at, s);
}

}  // namespace

void Click_Write_Code(context::Context& ctx) {
  draw::Open_Cad_Session(ctx.session, ctx.ui);
  const CodeLook look = Read_Code_Look(ctx.controls);
  // A cancelled pick is the normal end of the writer.
  while (const std::optional<Point> p = Pick_Point(ctx, kCodePointPrompt, "Write_Code pick")) {
    Write_Code_At(ctx, look, *p);
  }
}

void Step_Code_Box(context::Context& ctx, int member, bool up) {
  const bool height_box = member == 0;
  const std::string box = height_box ? "WriteDc.Text1(0)" : "WriteDc.Text1(1)";
  const double step = height_box ? 1.0 : 0.05;
  const double value = base::Lenient_Number(ctx.controls.Text(box)) + (up ? step : -step);
  ctx.controls.Set_Text(box, base::Format_Pattern(value, height_box ? "0.0" : "0.00"));
}

}  // namespace vever::tools
