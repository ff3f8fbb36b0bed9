/*
 * Draws each weathering zone as a wide line with a label in its middle. Map_Weathering_Code
 * supplies both the label and the colour from the zone's code, and the label also decides whether
 * the zone is drawn at all.
 */
#include "borehole/weathering_zones.h"

#include "borehole/borehole_dispatch.h"
#include "borehole/interval_rules.h"
#include "data/borehole_set.h"
#include "data/record_readers.h"
#include "draw/drawing_layers.h"
#include "draw/guarded_entities.h"
#include "draw/hole_coordinates.h"
#include "profile/profile_lines.h"

namespace vever::borehole {

void Draw_Weathering(context::Context& ctx, double x0, double y0, int hole) {
  const auto at = draw::Find_Hole_Coordinates(ctx, x0, y0, hole);
  if (!at) return;
  const std::string file = data::Hole_File(ctx, hole, ".-g");
  // Incomplete lines are kept by this option, so wholly blank ones have to be dropped in the loop.
  for (const data::Interval& zone : data::Read_Intervals(file, {.skip_incomplete = false})) {
    if (Is_Blank_Interval(zone)) continue;
    const profile::WeatheringMark mark = profile::Map_Weathering_Code(std::string_view(zone.code));
    if (mark.label == "覆") continue;
    draw::PolylineLook band;
    band.layer = draw::Layer_For(ctx, draw::LayerKind::Borehole, "1");
    band.color = mark.color;
    // A width of 5 about X + 2.5 covers the space from the axis to X + 5.
    band.widths = {{0, 5, 5}};
    band.beneath = true;
    draw::Add_Polyline(ctx, "weathering band",
                       {{at->x + 2.5, at->Y(zone.top)}, {at->x + 2.5, at->Y(zone.bottom)}}, band, file);
    draw::TextLook label;
    label.layer = draw::Layer_For(ctx, draw::LayerKind::Borehole, "1");
    label.alignment = 1;
    label.oblique = kWeatheringOblique;
    // The label is centred on the band and set 1 unit below the zone's middle, as it stands on its
    // insertion point.
    Add_Column_Text(ctx, "weathering label", mark.label,
                    {at->x + 2.5, at->Y((zone.bottom + zone.top) / 2) - 1}, 1.5, label, file);
  }
}

}  // namespace vever::borehole
