#include "legend/legend_commands.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/numbers.h"
#include "cadhost/session.h"
#include "context/guarded_step.h"
#include "data/profile_file.h"
#include "draw/profile_session.h"
#include "legend/legend_drawing.h"
#include "legend/legend_list.h"

namespace vever::legend {

namespace {

// The answer to the "file exists" question as a whole number; anything else counts as 0.
int Choice_Of(const base::InputAnswer& answer) {
  if (answer.cancelled) return 0;
  const std::optional<double> value = base::Strict_Number(answer.text);
  return value && std::isfinite(*value) ? static_cast<int>(std::clamp(std::round(*value), -1e6, 1e6)) : 0;
}

double Box_Number(const context::Context& ctx, const char* control) {
  const std::optional<double> value = base::Strict_Number(ctx.controls.Text(control));
  return value && std::isfinite(*value) ? *value : 0;
}

// The column count is the box's leading number, whole and at least 1; a million columns is
// already far wider than any sheet.
double Column_Count(const context::Context& ctx) {
  const double n = std::floor(base::Lenient_Number(ctx.controls.Text("Text2(0)")));
  return std::isfinite(n) ? std::clamp(n, 1.0, 1e6) : 1;
}

void Pick_Legend_Corner(context::Context& ctx) {
  if (ctx.session.acad_app) ctx.ui.Bring_To_Front(ctx.session.acad_app->Caption());
  context::Run_Step(ctx, "legend position pick", [&] {
    const cadhost::Point p = ctx.session.acad_util.GetPoint(kLegendPickPrompt);
    ctx.controls.Set_Text("Text3", base::Format_General(p.x));
    ctx.controls.Set_Text("Text4", base::Format_General(p.y));
  });
}

// The lines the list file holds once written. They are taken from the box rather than read back,
// because a short GBK text can also be well-formed UTF-8 and would be decoded wrongly. When the
// file cannot be written the box is drawn all the same.
std::vector<std::string> Legend_Entries(context::Context& ctx) {
  if (const base::Status written = Write_Legend_File(ctx); !written) {
    ctx.Record_Diagnostic("legend list file", written.message, Legend_File_Path(ctx));
  }
  return Legend_Lines(ctx);
}

}  // namespace

void Click_Command8(context::Context& ctx) {
  if (!data::Check_Profile_Path(ctx)) return;
  if (Legend_File_Exists(ctx)) {
    const int choice = Choice_Of(ctx.ui.Ask_Input(kLegendExistsPrompt, kLegendExistsTitle, "2"));
    if (choice == 2) {
      Load_Legend_File(ctx);
      return;
    }
    if (choice == 3) return;
  }
  Build_Legend_List(ctx);
}

void Click_Command5(context::Context& ctx) {
  if (ctx.pm_base.empty()) {
    ctx.ui.Show_Message(data::kPathEmpty, base::MessageIcon::Information, data::kPathTitle);
    return;
  }
  if (Legend_File_Exists(ctx) && !ctx.ui.Ask_Yes_No(kOverwritePrompt, base::MessageIcon::Exclamation)) return;
  const base::Status written = Write_Legend_File(ctx);
  if (!written) ctx.ui.Show_Message(written.message, base::MessageIcon::Critical);
}

void Click_Command6(context::Context& ctx) {
  draw::Open_Cad_Session(ctx.session, ctx.ui);
  if (ctx.controls.Checked("check5")) Pick_Legend_Corner(ctx);
  Draw_Legend_At_Boxes(ctx);
}

void Draw_Legend_At_Boxes(context::Context& ctx) {
  LegendLayout layout;
  layout.x0 = Box_Number(ctx, "Text3");
  layout.y0 = Box_Number(ctx, "Text4");
  layout.colw = Box_Number(ctx, "Text2(1)");
  layout.rowsp = Box_Number(ctx, "Text2(2)");
  layout.ncols = Column_Count(ctx);
  Draw_Legend(ctx, layout, Legend_Entries(ctx));
}

void Register_Legend_Commands(context::CommandRegistry& registry) {
  registry.Add("Command8", "legend-init",
               "图例初始化: build the legend list from the data (or open the saved one)", Click_Command8);
  registry.Add("Command5", "legend-save", "存    盘: save the legend list beside the profile",
               Click_Command5);
  registry.Add("Command6", "legend-draw", "绘    制: draw the legend list in columns", Click_Command6);
}

}  // namespace vever::legend
