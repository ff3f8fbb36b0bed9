/*
 * Draws the water level sign right of the column, built around the height of a single depth. Later
 * lines of the file are not used, and the sign's parts are all placed relative to yw.
 */
#include "borehole/water_level.h"

#include "base/numbers.h"
#include "borehole/borehole_dispatch.h"
#include "data/borehole_set.h"
#include "data/record_readers.h"
#include "draw/guarded_entities.h"
#include "draw/hole_coordinates.h"

namespace vever::borehole {

void Draw_Water_Level(context::Context& ctx, double x0, double y0, const std::string& name, int hole) {
  const auto at = draw::Find_Hole_Coordinates(ctx, x0, y0, hole);
  if (!at) return;
  // The file is found by the hole's name, while the index only gives its place, so both must mean
  // the same hole.
  const std::string file = data::Hole_File(ctx, name, ".-l");
  const auto lines = data::Read_Field_Lines(file);
  if (!lines || lines->empty()) return;
  const data::FieldLine& level = lines->front();
  if (level.field1.empty()) return;

  const double depth = base::Lenient_Number(level.field1);
  const double x = at->x;
  const double yw = at->Y(depth);
  draw::Add_Polyline(ctx, "water line", {{x + 2, yw}, {x + 14, yw}}, {}, file);
  for (int k = 0; k < 3; ++k) {
    // The dashes shrink downwards about X + 4: lengths 3, 2 and 1 at 0.8, 1.6 and 2.4 below the
    // line.
    const double y = yw - 0.8 - 0.8 * k;
    draw::Add_Polyline(ctx, "water line dash", {{x + 2.5 + 0.5 * k, y}, {x + 5.5 - 0.5 * k, y}}, {}, file);
  }
  draw::PolylineLook marker;
  // Growing from width 0 to 2 over a height of 2, the line becomes a triangle with its tip on the
  // water line.
  marker.widths = {{0, 0, 2}};
  draw::Add_Polyline(ctx, "water level marker", {{x + 4, yw}, {x + 4, yw + 2}}, marker, file);

  draw::TextLook centred;
  centred.alignment = 1;
  Add_Column_Text(ctx, "water elevation", base::Format_Pattern(at->top_elevation - depth, "0.00"),
                  {x + 9, yw + 0.3}, 1.5, centred, file);
  if (!level.field2.empty()) {
    draw::TextLook note;
    note.width_factor = 0.8;
    Add_Column_Text(ctx, "water level note", level.field2, {x + 5.5, yw - 2}, 1.5, note, file);
  }
}

}  // namespace vever::borehole
