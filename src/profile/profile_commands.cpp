/*
 * Runs the command that draws a profile's frame and the one that draws its lines, and registers
 * both. Each checks the profile path first, then opens the CAD session and reads the profile file,
 * and only then takes the origin from the profile state, because the reading is what fills that
 * state. The line command goes on to draw what the checkboxes select and ends by tidying the
 * columns and settling the draw order.
 */
#include "profile/profile_commands.h"

#include "cadhost/session.h"
#include "data/borehole_set.h"
#include "data/profile_file.h"
#include "draw/column_placement.h"
#include "draw/guarded_entities.h"
#include "draw/profile_session.h"
#include "profile/explanation_bar.h"
#include "profile/interpretation_lines.h"
#include "profile/profile_axes.h"
#include "profile/profile_lines.h"
#include "profile/profile_marks.h"

namespace vever::profile {

namespace {

void Prepare_Session(context::Context& ctx, std::initializer_list<const char*> layers) {
  // The session has to be open before the layers and the linetype, which are both set up through
  // it. The last layer in the list stays the active one, so the order of the list matters.
  draw::Open_Cad_Session(ctx.session, ctx.ui);
  for (const char* layer : layers) cadhost::Set_Layer(ctx.session, layer);
  cadhost::Load_Linetype(ctx.session, "Qfhx", "revuruv.lin");
  // A parameter error has been shown; drawing goes on with the last valid profile state.
  data::Read_Profile_File(ctx);
}

}  // namespace

void Click_Command2(context::Context& ctx) {
  if (!data::Check_Profile_Path(ctx)) return;
  // "孔深高程" last: it takes every entity that names no layer of its own.
  Prepare_Session(ctx, {"1", "2", "3", "zk", "0", "孔深高程"});
  const double x = ctx.profile.origin_x, y = ctx.profile.origin_y;
  Draw_Profile_Axes(ctx, x, y);
  Insert_Elevation_Captions(ctx, x, y);
  Draw_Explanation_Bar(ctx, x, y);
  Draw_Borehole_Rows(ctx);
}

void Draw_Checked_Profile_Lines(context::Context& ctx) {
  const context::ControlState& c = ctx.controls;
  const double x = ctx.profile.origin_x, y = ctx.profile.origin_y;
  if (c.Checked("Check2(4)")) Draw_Intersecting_Profiles(ctx, x, y);
  if (c.Checked("Check2(5)")) Draw_Profile_Direction(ctx, x, y);
  if (c.Checked("Check2(6)")) Draw_Weathering_Lines(ctx);
  if (c.Checked("Check2(7)")) Draw_Terrain_Lines(ctx);
  if (c.Checked("Check2(8)")) Draw_Excavation_Line(ctx, x, y);
  if (c.Checked("Check2(9)")) Draw_Reservoir_Levels(ctx, x, y);
  Draw_Checked_Interpretation(ctx);
}

void Click_Command3(context::Context& ctx) {
  if (!data::Check_Profile_Path(ctx)) return;
  // Unlike in Command2, "0" comes last here, so the lines that name no layer of their own go to
  // layer 0.
  Prepare_Session(ctx, {"1", "2", "3", "zk", "孔深高程", "0"});
  // The boundaries and areas between the holes need where each hole stands and ends.
  const context::ControlState& c = ctx.controls;
  // Has is asked before Checked, so a box is queried only where it exists.
  if ((c.Has(kBoundaryBox) && c.Checked(kBoundaryBox)) || (c.Has(kFillBox) && c.Checked(kFillBox)))
    data::Load_Borehole_Set(ctx);
  Draw_Checked_Profile_Lines(ctx);
  draw::Tidy_Columns(ctx);
  // The order can be settled only among entities that already exist, so this follows all the
  // drawing.
  draw::Settle_Draw_Order(ctx);
}

void Register_Profile_Commands(context::CommandRegistry& registry) {
  registry.Add("Command2", "axes", "绘制坐标轴: elevation rulers, captions and the explanation bar",
               Click_Command2);
  registry.Add("Command3", "lines", "绘制剖面线: terrain, weathering and excavation lines and markers",
               Click_Command3);
}

}  // namespace vever::profile
