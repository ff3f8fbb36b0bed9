#include "borehole/borehole_commands.h"

#include "borehole/borehole_dispatch.h"
#include "borehole/litho_fill.h"
#include "cadhost/session.h"
#include "data/borehole_set.h"
#include "data/profile_file.h"
#include "draw/column_placement.h"
#include "draw/guarded_entities.h"
#include "draw/hole_parts.h"
#include "draw/profile_session.h"
#include "profile/explanation_bar.h"
#include "profile/interpretation_lines.h"
#include "profile/profile_axes.h"
#include "profile/profile_commands.h"

namespace vever::borehole {

namespace {

enum class EdgeFills { ForSelection, None };

bool One_Hole_Mode(const context::Context& ctx) { return !Box_Set(ctx, "zp_zkf(0)"); }

// Every hole, or the one hole of the one-hole mode, with or without the edge bands (never under
// the areas between the holes).
void Draw_Holes(context::Context& ctx, EdgeFills edge_fills) {
  const double x0 = ctx.profile.origin_x;
  const double y0 = ctx.profile.origin_y;
  const int last = ctx.boreholes.Hole_Count() - 1;
  if (!One_Hole_Mode(ctx)) {
    // A hole's items depend on no other hole's: large profiles are drawn in parts on threads.
    draw::Draw_Holes_In_Parts(ctx, 0, last, Draw_Borehole);
    if (edge_fills == EdgeFills::None || profile::Unit_Areas_Drawn(ctx)) return;
    Draw_Edge_Fill(ctx, x0, y0, 0, true);
    Draw_Edge_Fill(ctx, x0, y0, last, false);
    return;
  }
  const auto hole = Selected_Hole(ctx);
  if (!hole) {
    ctx.Record_Diagnostic("one hole", "no hole is selected in Combo2");
    return;
  }
  Draw_Borehole(ctx, *hole);
  if (edge_fills == EdgeFills::None || profile::Unit_Areas_Drawn(ctx)) return;
  if (*hole == 0) Draw_Edge_Fill(ctx, x0, y0, 0, true);
  if (*hole == last) Draw_Edge_Fill(ctx, x0, y0, *hole, false);
}

void Fill_Hole_List(context::Context& ctx) {
  context::Control& list = ctx.controls.At("Combo2");
  const auto& names = ctx.boreholes.hole_names;
  list.items.clear();
  list.item_data.clear();
  list.list_index = -1;
  list.text = names.empty() ? std::string() : names.front();
  for (const std::string& name : names) {
    list.items.push_back(name);
    list.item_data.push_back(0);
    list.list_index = static_cast<int>(list.items.size()) - 1;
    list.text = name;
  }
}

}  // namespace

std::optional<int> Selected_Hole(const context::Context& ctx) {
  if (!ctx.controls.Has("Combo2")) return std::nullopt;
  const context::Control& list = ctx.controls.At("Combo2");
  const auto& names = ctx.boreholes.hole_names;
  const int index = list.list_index;
  if (index >= 0 && index < static_cast<int>(names.size())) return index;
  for (int hole = 0; hole < static_cast<int>(names.size()); ++hole) {
    if (!list.text.empty() && names[hole] == list.text) return hole;
  }
  return std::nullopt;
}

void Click_Command4(context::Context& ctx) {
  if (!data::Check_Profile_Path(ctx)) return;
  draw::Open_Cad_Session(ctx.session, ctx.ui);
  data::Read_Profile_File(ctx);
  if (!data::Load_Borehole_Set(ctx)) return;
  Draw_Holes(ctx, EdgeFills::ForSelection);
  draw::Settle_Draw_Order(ctx);
}

void Click_Command1(context::Context& ctx) {
  draw::Ensure_Drawing(ctx.session, ctx.ui);
  if (!data::Check_Profile_Path(ctx)) return;
  // A second session set-up so that the session objects name the drawing just made.
  draw::Open_Cad_Session(ctx.session, ctx.ui);
  data::Read_Profile_File(ctx);
  const double x0 = ctx.profile.origin_x;
  const double y0 = ctx.profile.origin_y;
  profile::Draw_Profile_Axes(ctx, x0, y0);
  profile::Insert_Elevation_Captions(ctx, x0, y0);
  profile::Draw_Explanation_Bar(ctx, x0, y0);
  profile::Draw_Borehole_Rows(ctx);

  const bool loaded = data::Load_Borehole_Set(ctx);
  if (loaded) Draw_Holes(ctx, EdgeFills::None);
  profile::Draw_Checked_Profile_Lines(ctx);
  if (!loaded) return;
  // The one-pass drawing carries the first and last hole's strata to the profile ends, unless the
  // areas between the holes already reach them.
  if (!profile::Unit_Areas_Drawn(ctx)) {
    Draw_Edge_Fill(ctx, x0, y0, 0, true);
    Draw_Edge_Fill(ctx, x0, y0, ctx.boreholes.Hole_Count() - 1, false);
  }
  draw::Tidy_Columns(ctx);
  draw::Settle_Draw_Order(ctx);
}

void Click_Zp_Zkf(context::Context& ctx, int index) {
  if (index != 1) return;
  if (!data::Check_Profile_Path(ctx)) return;
  if (!data::Load_Borehole_Set(ctx)) {
    ctx.ui.Show_Message("钻孔数据存在错误，请修改参数后");
    return;
  }
  Fill_Hole_List(ctx);
}

void Register_Borehole_Commands(context::CommandRegistry& registry) {
  registry.Add("Command4", "boreholes", "绘制钻孔参数: draw the checked items of all holes or of one hole",
               Click_Command4);
  registry.Add("Command1", "draw", "一次绘图: frame, boreholes, profile lines and edge bands in one pass",
               Click_Command1);
  // Choosing the option (a click, or --set zp_zkf(1)=1) runs its handler, as the toolkit does.
  registry.Add_Click("zp_zkf(1)", "", "单个钻孔: fill the hole list Combo2");
  registry.On_Change("zp_zkf", Click_Zp_Zkf);
}

}  // namespace vever::borehole
