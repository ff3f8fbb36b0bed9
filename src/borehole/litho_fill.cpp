/*
 * Fills lithology intervals with colour or pattern, in the column or in a band beside it. The
 * three drawing functions read the same file and turn each interval's top and bottom into heights
 * through the hole's coordinates. Colours are wide polylines, while patterns need a closed outline
 * from Band_Outline as their hatch boundary. The column hatch also depends on the box of the
 * colour band, which decides its own colour.
 */
#include "borehole/litho_fill.h"

#include "borehole/borehole_dispatch.h"
#include "data/borehole_set.h"
#include "data/record_readers.h"
#include "draw/drawing_layers.h"
#include "draw/guarded_entities.h"
#include "draw/hole_coordinates.h"
#include "draw/litho_pattern.h"

namespace vever::borehole {

namespace {

// A closed rectangle from xa to xb between the heights ya and yb, drawn as five vertices with
// the first repeated, the form the hatch boundaries take.
std::vector<cadhost::Point> Band_Outline(double xa, double xb, double ya, double yb) {
  return {{xa, ya}, {xa, yb}, {xb, yb}, {xb, ya}, {xa, ya}};
}

}  // namespace

void Draw_Litho_Colors(context::Context& ctx, double x0, double y0, int hole) {
  const auto at = draw::Find_Hole_Coordinates(ctx, x0, y0, hole);
  if (!at) return;
  const std::string file = data::Hole_File(ctx, hole, ".-c");
  for (const data::Interval& layer : data::Read_Intervals(file)) {
    const double y_bottom = at->Y(layer.bottom);
    draw::PolylineLook fill;
    // The line runs down the axis with a width of 4, so it covers X - 2 to X + 2, the full width
    // of the column.
    fill.widths = {{0, 4, 4}};
    fill.color = data::Hole_Color(ctx, layer.code);
    fill.layer = draw::Layer_For(ctx, draw::LayerKind::Borehole, "1");
    // Draw_Borehole adds these bands after the hatch, so they have to ask for a place beneath it
    // or they would cover the pattern.
    fill.beneath = true;
    draw::Add_Polyline(ctx, "lithology colour", {{at->x, at->Y(layer.top)}, {at->x, y_bottom}}, fill, file);
    draw::PolylineLook tick;
    tick.layer = draw::Layer_For(ctx, draw::LayerKind::Borehole, "1");
    // The tick marks the bottom of the layer in the left half of the column only.
    draw::Add_Polyline(ctx, "lithology boundary tick", {{at->x - 2, y_bottom}, {at->x, y_bottom}}, tick,
                       file);
  }
}

void Draw_Litho_Hatch(context::Context& ctx, double x0, double y0, int hole) {
  const auto at = draw::Find_Hole_Coordinates(ctx, x0, y0, hole);
  if (!at) return;
  const std::string file = data::Hole_File(ctx, hole, ".-c");
  // Over the column's colour band (which has the stratum's colour too) the pattern is drawn in
  // colour 7, or it would not show.
  const bool over_colors = Box_Set(ctx, "chk_zk(11)");
  auto pattern_color = [&](const std::string& code) { return over_colors ? 7 : data::Hole_Color(ctx, code); };
  for (const data::Interval& layer : data::Read_Intervals(file)) {
    draw::PolylineLook outline;
    outline.layer = draw::Layer_For(ctx, draw::LayerKind::Borehole, "zk");
    const auto boundary = draw::Add_Polyline(
        ctx, "lithology hatch boundary",
        Band_Outline(at->x + 2, at->x - 2, at->Y(layer.top), at->Y(layer.bottom)), outline, file);
    // A hatch cannot be made without its boundary, so a failed outline costs this layer alone and
    // the loop goes on.
    if (!boundary) continue;
    const std::string pattern = draw::Litho_Pattern(ctx, layer.code, hole, file);
    draw::Add_Pattern_Hatch(
        ctx, "lithology hatch", *boundary,
        {pattern, pattern_color(layer.code), draw::Layer_For(ctx, draw::LayerKind::Borehole, "zk")}, file);
  }
}

void Draw_Edge_Fill(context::Context& ctx, double x0, double y0, int hole, bool first) {
  const auto at = draw::Find_Hole_Coordinates(ctx, x0, y0, hole);
  if (!at) return;
  // The band stops 2 units short of the axis to leave the column free. With x0 = 0 and the axis at
  // 40, the first hole's band runs from 0 to 38; with a plot length of 300 and the axis at 270,
  // the last hole's runs from 272 to 300.
  const double xa = first ? x0 : at->x + 2;
  const double xb = first ? at->x - 2 : x0 + ctx.profile.plot_length;
  const std::string file = data::Hole_File(ctx, hole, ".-c");
  for (const data::Interval& layer : data::Read_Intervals(file)) {
    const double y_top = at->Y(layer.top);
    draw::PolylineLook outline;
    outline.layer = draw::Layer_For(ctx, draw::LayerKind::Borehole, "1");
    const auto boundary = draw::Add_Polyline(ctx, "edge band boundary",
                                             Band_Outline(xa, xb, y_top, at->Y(layer.bottom)), outline, file);
    // Unlike in Draw_Litho_Hatch, a failed outline does not skip the rest of the layer: its top
    // line is still drawn.
    if (boundary) {
      const std::string pattern = draw::Litho_Pattern(ctx, layer.code, hole, file);
      draw::Add_Pattern_Hatch(
          ctx, "edge band hatch", *boundary,
          {pattern, data::Hole_Color(ctx, layer.code), draw::Layer_For(ctx, draw::LayerKind::Borehole, "3")},
          file);
    }
    draw::PolylineLook edge;
    edge.layer = draw::Layer_For(ctx, draw::LayerKind::Borehole, "0");
    draw::Add_Polyline(ctx, "edge band top", {{xa, y_top}, {xb, y_top}}, edge, file);
  }
}

}  // namespace vever::borehole
