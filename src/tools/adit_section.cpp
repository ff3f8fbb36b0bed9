/*
 * Draws the frame of an adit sheet around the profile origin. Click_Command17 reads the file
 * before drawing, because the position and length of bar, bands and rows come from ctx.profile.
 */
#include "tools/adit_section.h"

#include "cadhost/session.h"
#include "context/guarded_step.h"
#include "data/profile_file.h"
#include "draw/guarded_entities.h"
#include "draw/profile_session.h"
#include "profile/explanation_bar.h"

namespace vever::tools {

namespace {

// `top` is measured from the base line, negative downwards. Each top must equal the previous top
// less its height (0, -6, -12, -30), because a row draws no upper line and relies on its
// neighbour's bottom.
struct AditRow {
  double top;
  double height;
  const char* title;
};

constexpr AditRow kAditRows[] = {
    {0, 6, "桩  号(Km+m)"},
    {-6, 6, "围岩分类"},
    {-12, 18, "工程地质条件分段说明"},
    {-30, 18, "地质建议处理措施"},
};

}  // namespace

void Draw_Adit_Bands(context::Context& ctx, double x, double y) {
  const double length = ctx.profile.plot_length;
  for (double h : {45.0, 90.0, 135.0})
    draw::Add_Polyline(ctx, "Draw_Adit_Bands", {{x, y + h}, {x + length, y + h}});
}

void Draw_Adit_Row(context::Context& ctx, double x, double y, double top, double height,
                   const std::string& title) {
  const double right = x + ctx.profile.plot_length + 10;
  const double bottom = y + top - height;
  draw::Add_Polyline(ctx, "Draw_Adit_Row",
                     {{x - 60, y + top}, {x - 60, bottom}, {right, bottom}, {right, y + top}});
  draw::Add_Polyline(ctx, "Draw_Adit_Row title cell", {{x - 10, y + top}, {x - 10, bottom}});
  // x - 35 is midway between the cell edges at x - 60 and x - 10. The 4.5 counts from the row's
  // top whatever its height, so titles in the 18-high rows stand near the top.
  cadhost::Add_Styled_Text(ctx.session, {x - 35, y + top - 4.5}, title, 3, 0.95, "FST");
}

void Click_Command17(context::Context& ctx) {
  if (!data::Check_Profile_Path(ctx)) return;
  draw::Open_Cad_Session(ctx.session, ctx.ui);
  // "0" last: the sheet's entities go to it.
  for (const char* layer : {"1", "2", "3", "孔深高程", "zk", "BG", "0"})
    cadhost::Set_Layer(ctx.session, layer);
  // A parameter error has been shown; the frame is drawn with the last valid profile state.
  data::Read_Profile_File(ctx);
  const double x = ctx.profile.origin_x, y = ctx.profile.origin_y;
  context::Run_Step(ctx, "Draw_Explanation_Bar", [&] { profile::Draw_Explanation_Bar(ctx, x, y); });
  Draw_Adit_Bands(ctx, x, y);
  for (const AditRow& row : kAditRows) Draw_Adit_Row(ctx, x, y, row.top, row.height, row.title);
}

}  // namespace vever::tools
