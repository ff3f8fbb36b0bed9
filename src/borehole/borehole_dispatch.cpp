/*
 * Draws one hole by turning the chk_zk boxes of the main window into calls of the drawing
 * functions. Draw_Borehole checks the index and the hole's place once, puts a layer scope around
 * the work and then asks Box_Set before each item. The called functions take the same origin and
 * index, look up the coordinates again themselves and return without drawing when their data is
 * absent. They send their texts back through Add_Column_Text, which settles the text layer.
 */
#include "borehole/borehole_dispatch.h"

#include "borehole/core_rqd.h"
#include "borehole/depth_labels.h"
#include "borehole/hole_column.h"
#include "borehole/litho_fill.h"
#include "borehole/lugeon_permeability.h"
#include "borehole/samples_spt.h"
#include "borehole/water_level.h"
#include "borehole/weathering_zones.h"
#include "data/borehole_set.h"
#include "draw/drawing_layers.h"
#include "draw/hole_coordinates.h"
#include "profile/cpt_curves.h"

namespace vever::borehole {

bool Box_Set(const context::Context& ctx, std::string_view control) {
  return ctx.controls.Has(control) && ctx.controls.Checked(control);
}

std::optional<cadhost::TextObject> Add_Column_Text(context::Context& ctx, const char* step,
                                                   const std::string& text, cadhost::Point at, double height,
                                                   draw::TextLook look, const std::string& file) {
  // The layer already in look is handed on, so a caller's own choice still counts where layers do
  // not go by kind.
  look.layer = draw::Layer_For(ctx, draw::LayerKind::BoreholeText, look.layer);
  return draw::Add_Text(ctx, step, text, at, height, look, file);
}

namespace {

void Draw_Core_Charts(context::Context& ctx, double x0, double y0, int hole) {
  const bool core = Box_Set(ctx, "chk_zk(13)");
  const bool rqd = Box_Set(ctx, "chk_zk(14)");
  if (core) Draw_Core_RQD(ctx, x0, y0, hole, true, 0);
  // With both boxes set, core recovery takes X - 5 to X and RQD takes X - 10 to X - 5; RQD alone
  // moves up to the axis.
  if (rqd) Draw_Core_RQD(ctx, x0, y0, hole, false, core ? 5 : 0);
}

bool Lugeon_Layout_Complex(const context::Context& ctx) {
  return ctx.controls.Has("Combo6") && ctx.controls.Text("Combo6") == "复杂";
}

}  // namespace

void Draw_Borehole(context::Context& ctx, int hole) {
  const double x0 = ctx.profile.origin_x;
  const double y0 = ctx.profile.origin_y;
  // The range test has to come first, because hole indexes hole_names further down.
  if (hole < 0 || hole >= ctx.boreholes.Hole_Count()) return;
  // The item functions would each return silently for such a hole; testing here gives one
  // diagnostic instead.
  if (!draw::Find_Hole_Coordinates(ctx, x0, y0, hole)) {
    // Without a header there is no hole top to hang the column from; the others are drawn.
    ctx.Record_Diagnostic("borehole", "no hole top (missing .ZK file) or no vertical scale: not drawn",
                          data::Hole_File(ctx, hole, ".ZK"));
    return;
  }
  // The scope needs a name: an unnamed temporary would end on this line, before any item is drawn.
  const draw::KindLayerScope on_layer(ctx, draw::LayerKind::Borehole);
  if (Box_Set(ctx, "chk_zk(1)")) Draw_Samples(ctx, x0, y0, hole);
  if (Box_Set(ctx, "chk_zk(2)")) Draw_SPT(ctx, x0, y0, hole);
  if (Box_Set(ctx, "chk_zk(3)")) Draw_Water_Level(ctx, x0, y0, ctx.boreholes.hole_names[hole], hole);
  if (Box_Set(ctx, "chk_zk(4)")) Draw_Litho_Hatch(ctx, x0, y0, hole);
  if (Box_Set(ctx, "chk_zk(6)")) Draw_Permeability(ctx, x0, y0, hole);
  if (Box_Set(ctx, "chk_zk(7)")) Draw_Weathering(ctx, x0, y0, hole);
  if (Box_Set(ctx, "chk_zk(8)")) {
    Draw_Hole_Column(ctx, x0, y0, hole);
    if (Box_Set(ctx, "Check1(3)") && Box_Set(ctx, "chk_zk(15)")) {
      profile::Draw_Cpt_Curves(ctx, x0, y0, hole);
    }
  }
  if (Box_Set(ctx, "chk_zk(10)")) Draw_Depth_Labels(ctx, x0, y0, hole);
  if (Box_Set(ctx, "chk_zk(11)")) Draw_Litho_Colors(ctx, x0, y0, hole);
  if (Box_Set(ctx, "chk_zk(12)")) Draw_Lugeon(ctx, x0, y0, hole, Lugeon_Layout_Complex(ctx));
  Draw_Core_Charts(ctx, x0, y0, hole);
}

}  // namespace vever::borehole
