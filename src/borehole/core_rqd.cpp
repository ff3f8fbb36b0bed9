/*
 * Draws a strip down the whole hole and fills it with one hatched, labelled bar per run.
 * Draw_Core_RQD picks the file, draws the strip and decides from the header whether the values are
 * lengths; Draw_Run then turns each run into a value, a bar and a text. Bars grow leftwards from
 * the strip's right edge.
 */
#include "borehole/core_rqd.h"

#include <cmath>

#include "base/numbers.h"
#include "base/text_codec.h"
#include "borehole/borehole_dispatch.h"
#include "borehole/interval_rules.h"
#include "data/borehole_set.h"
#include "data/record_readers.h"
#include "draw/drawing_layers.h"
#include "draw/guarded_entities.h"
#include "draw/hole_coordinates.h"

namespace vever::borehole {

namespace {

// Lengths of core are turned into a percentage of the run; a run of zero length, or a length
// that is not a number, keeps the value as written.
std::string Run_Value(const data::Interval& run, bool lengths) {
  if (!lengths) return run.code;
  const auto taken = base::Strict_Number(run.code);
  const double run_length = run.bottom - run.top;
  if (!taken || run_length == 0) return run.code;
  // A length of 1.8 in a run from 10.0 to 12.0 gives 1.8 / 2.0 * 100 = 90.
  const double percent = *taken / run_length * 100;
  return std::isfinite(percent) ? base::Format_General(percent) : run.code;
}

void Draw_Run(context::Context& ctx, const draw::HoleCoordinates& at, double xr, const data::Interval& run,
              bool lengths, const std::string& file) {
  // The value is rounded for the label first and the bar is computed from that label, so text and
  // bar length agree: 90 gives "90.0" and a bar of 90 / 20 = 4.5.
  const std::string label = base::Format_Pattern(base::Lenient_Number(Run_Value(run, lengths)), "0.0");
  const double v = base::Lenient_Number(label);
  const double bar = v / 20;  // 100 per cent fills the strip
  const double y_top = at.Y(run.top);
  const double y_bottom = at.Y(run.bottom);
  draw::PolylineLook outline;
  outline.layer = draw::Layer_For(ctx, draw::LayerKind::Borehole, "zk");
  const auto boundary = draw::Add_Polyline(
      ctx, "core bar", {{xr, y_top}, {xr - bar, y_top}, {xr - bar, y_bottom}, {xr, y_bottom}, {xr, y_top}},
      outline, file);
  // The hatch needs the outline as its boundary; without one the hatch is left out but the value
  // is still written.
  if (boundary)
    draw::Add_Pattern_Hatch(ctx, "core bar hatch", *boundary,
                            {"qb01", std::nullopt, draw::Layer_For(ctx, draw::LayerKind::Borehole, "zk")},
                            file);

  // Short bars get their value in the empty part of the strip, long ones inside the bar.
  const double x = v < 50 ? xr - bar - (5 - bar) / 2 : xr - bar / 2;
  // Alignment 1 centres the text sideways only and it stands on its insertion point, so it is
  // lowered by 1 to sit about the middle of the run.
  const double y = at.Y((run.bottom + run.top) / 2) - 1;
  draw::TextLook look;
  look.alignment = 1;
  look.width_factor = 0.8;
  Add_Column_Text(ctx, "core value", label, {x, y}, 1.5, look, file);
}

}  // namespace

void Draw_Core_RQD(context::Context& ctx, double x0, double y0, int hole, bool core, double offset) {
  const auto at = draw::Find_Hole_Coordinates(ctx, x0, y0, hole);
  if (!at) return;
  const std::string file = data::Hole_File(ctx, hole, core ? ".-e" : ".-f");
  const auto runs = data::Read_Run_File(file);
  // Without a run file not even the empty strip is drawn.
  if (!runs) return;

  const double xr = at->x - offset;
  const double top = at->Y_Top();
  const double bottom = at->Y_Bottom();
  draw::Add_Polyline(ctx, "core strip", {{xr, top}, {xr - 5, top}, {xr - 5, bottom}, {xr, bottom}}, {}, file);

  // Both header fields must be T, in either case, for the values to count as lengths; without a
  // header they are used as written.
  const bool lengths = runs->header && base::To_Upper_Ascii(runs->header->field1) == "T" &&
                       base::To_Upper_Ascii(runs->header->field2) == "T";
  for (const data::Interval& run : runs->runs) {
    if (Is_Blank_Interval(run)) continue;
    Draw_Run(ctx, *at, xr, run, lengths, file);
  }
}

}  // namespace vever::borehole
