/*
 * Writes one text per usable line of the lithology file, joining the depth of the boundary and its
 * elevation. The height of a label follows the last depth that could be read strictly, so boundary
 * carries over from line to line and starts at the hole top.
 */
#include "borehole/depth_labels.h"

#include "base/numbers.h"
#include "borehole/borehole_dispatch.h"
#include "data/borehole_set.h"
#include "data/record_readers.h"
#include "draw/drawing_layers.h"
#include "draw/guarded_entities.h"
#include "draw/hole_coordinates.h"

namespace vever::borehole {

void Draw_Depth_Labels(context::Context& ctx, double x0, double y0, int hole) {
  const auto at = draw::Find_Hole_Coordinates(ctx, x0, y0, hole);
  if (!at) return;
  const std::string file = data::Hole_File(ctx, hole, ".-c");
  const auto lines = data::Read_Field_Lines(file);
  if (!lines) return;
  // A depth that is not a number as a whole keeps the label at the previous boundary.
  double boundary = 0;
  draw::TextLook look;
  look.width_factor = 0.8;
  look.layer = draw::Layer_For(ctx, draw::LayerKind::Borehole, "孔深高程");
  for (const data::FieldLine& line : *lines) {
    // A line needs both its depth and its second field to get a label.
    if (line.field1.empty() || line.field2.empty()) continue;
    if (const auto depth = base::Strict_Number(line.field1)) boundary = *depth;
    const double depth = base::Lenient_Number(line.field1);
    // With the hole top at 128.30, a depth of 12.4 gives 12.40-115.90.
    const std::string text =
        base::Format_Pattern(depth, "0.00") + "-" + base::Format_Pattern(at->top_elevation - depth, "0.00");
    Add_Column_Text(ctx, "depth label", text, {at->x + 3, at->Y(boundary)}, 2, look, file);
  }
}

}  // namespace vever::borehole
