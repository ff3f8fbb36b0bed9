/*
 * Places block symbols along a hole at depths read from records of three lines. Samples stand on
 * the axis with a symbol chosen by kind; penetration tests share one symbol left of the axis and
 * add their count as text. Block paths are joined to Tq_Path without a separator, so that path has
 * to end with one.
 */
#include "borehole/samples_spt.h"

#include "base/numbers.h"
#include "borehole/borehole_dispatch.h"
#include "data/borehole_set.h"
#include "data/record_readers.h"
#include "draw/drawing_layers.h"
#include "draw/guarded_entities.h"
#include "draw/hole_coordinates.h"

namespace vever::borehole {

std::string Sample_Block_File(std::string_view kind) {
  if (kind.empty() || kind == "1") return "QYA2.dwg";
  if (kind == "2") return "QYB2.dwg";
  // Other kinds go into the name unchanged: C gives QYC2.dwg.
  return "QY" + std::string(kind) + "2.dwg";
}

void Draw_Samples(context::Context& ctx, double x0, double y0, int hole) {
  const auto at = draw::Find_Hole_Coordinates(ctx, x0, y0, hole);
  if (!at) return;
  const std::string file = data::Hole_File(ctx, hole, ".-o");
  const std::string tq = ctx.Tq_Path();
  for (const data::ThreeLineRecord& sample : data::Read_Three_Line_Records(file)) {
    const std::string kind = data::Split_Line(sample[2]).field2;
    // A sample from 4.0 to 4.3 gets its symbol at 4.15.
    const double middle = (base::Lenient_Number(sample[0]) + base::Lenient_Number(sample[1])) / 2;
    draw::Insert_Block(ctx, "sample symbol", {at->x, at->Y(middle)}, tq + Sample_Block_File(kind));
  }
}

void Draw_SPT(context::Context& ctx, double x0, double y0, int hole) {
  const auto at = draw::Find_Hole_Coordinates(ctx, x0, y0, hole);
  if (!at) return;
  const std::string file = data::Hole_File(ctx, hole, ".-q");
  const std::string symbol = ctx.Tq_Path() + "KR_BG_1.dwg";
  for (const data::ThreeLineRecord& test : data::Read_Three_Line_Records(file)) {
    // The second line of the record sets the height, and symbol and count share it, 1 unit above
    // that depth.
    const double y = at->Y(base::Lenient_Number(test[1])) + 1;
    draw::Insert_Block(ctx, "penetration symbol", {at->x - 4, y}, symbol);
    // "BG" is not one of the session's layers; where the drawing lacks it the count keeps the
    // active layer.
    draw::TextLook look;
    look.layer = draw::Layer_For(ctx, draw::LayerKind::Borehole, "BG");
    look.width_factor = 0.75;
    // Right alignment makes the count end at X - 5 and grow away from the symbol at X - 4, however
    // many digits it has.
    look.alignment = 2;
    Add_Column_Text(ctx, "penetration blow count", test[2], {at->x - 5, y}, 3, look, file);
  }
}

}  // namespace vever::borehole
