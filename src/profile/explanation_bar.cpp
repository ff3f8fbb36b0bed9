/*
 * Draws the strip under the profile in two independent parts. Draw_Explanation_Bar draws the base
 * line with its ticks and then distance or chainage labels, as the option buttons say.
 * Draw_Borehole_Rows loads the borehole set and fills framed rows below that, with the layout
 * taken from Explanation_Bar_Rows, which also fixes where the cone penetration scale goes.
 * Positions are in drawing units from the profile origin, and multiplying by h_scale turns
 * horizontal units into the distances that are written. Nearly every entity is added in a guarded
 * step of its own.
 */
#include "profile/explanation_bar.h"

#include <array>
#include <optional>
#include <stdexcept>

#include "base/numbers.h"
#include "context/guarded_step.h"
#include "data/borehole_set.h"
#include "draw/drawing_layers.h"
#include "draw/plain_entities.h"
#include "profile/profile_geometry.h"

namespace vever::profile {

namespace {

// The order is tied to the fixed text heights in Write_Borehole_Row_Texts: moving a title here
// without moving its height there puts values under the wrong heading.
constexpr std::array<const char*, 6> kRowTitles = {"钻孔间距(米)", "钻孔编号", "孔口高程(米)",
                                                   "钻孔深度(米)", "水平桩号", "工程地质分段"};

// Ticks stand every 10 units and are longer at multiples of 50, where Write_Distance_Labels puts
// its figures. A negative or NaN length draws none.
void Draw_Ticks(context::Context& ctx, double x, double y) {
  const double length = ctx.profile.plot_length;
  for (long long i = 0; static_cast<double>(i) <= length; i += 10) {
    double tick = i % 50 == 0 ? 1.5 : 1;
    double tx = x + static_cast<double>(i);
    context::Run_Step(ctx, "Draw_Explanation_Bar: tick", [&] {
      draw::Add_Polyline_Or_Throw(ctx, {tx, y, tx, y - tick});
    });
  }
}

}  // namespace

void Draw_Explanation_Bar(context::Context& ctx, double x, double y) {
  const draw::KindLayerScope on_layer(ctx, draw::LayerKind::ExplanationBar);
  const context::ProfileState& p = ctx.profile;
  context::Run_Step(ctx, "Draw_Explanation_Bar: base line", [&] {
    draw::Add_Polyline_Or_Throw(ctx, {x, y, x + p.plot_length + 1, y});
  });
  // Without an extent the ticks and labels are left out, while the base line and the end tick are
  // still attempted.
  std::optional<long long> last = Loop_Extent(ctx, p.plot_length, "Draw_Explanation_Bar");
  if (last) Draw_Ticks(ctx, x, y);
  context::Run_Step(ctx, "Draw_Explanation_Bar: end tick", [&] {
    draw::Add_Polyline_Or_Throw(ctx, {x + p.plot_length, y, x + p.plot_length, y - 1.5});
  });
  if (!last) return;
  // The labels start from the stored origin and not from x and y, so they line up with the ticks
  // when the caller passes that origin. With neither option checked there are no labels.
  if (ctx.controls.Checked("Option1(0)")) {
    Write_Distance_Labels(ctx, p.origin_x, p.origin_y, *last);
  } else if (ctx.controls.Checked("Option1(1)")) {
    Write_Chainage_Labels(ctx, p.origin_x, p.origin_y, *last, 20);
  }
}

void Write_Distance_Labels(context::Context& ctx, double x, double y, long long last) {
  const context::ProfileState& p = ctx.profile;
  auto label_at = [&](double units) {
    context::Run_Step(ctx, "Write_Distance_Labels", [&] {
      draw::Add_Label(ctx, {x + units, y - 5}, base::Format_Pattern(units * p.h_scale, "0"), 2.5, 0.8);
    });
  };
  // The end of the profile gets its own label because it need not fall on a multiple of 50. With
  // h_scale 0.5 and a length of 120, the labels at 0, 50, 100 and 120 units read 0, 25, 50 and 60.
  for (long long i = 0; i <= last; i += 50) label_at(static_cast<double>(i));
  label_at(p.plot_length);
}

double Chainage_At(const context::Context& ctx, double units) {
  const context::ProfileState& p = ctx.profile;
  // A direction of -1 counts down from the start and every other value counts up. With a start of
  // 1000 and h_scale 0.5, 40 units give 980 or 1020.
  return p.chainage_dir == -1 ? p.chainage_start - units * p.h_scale : p.chainage_start + units * p.h_scale;
}

void Write_Chainage_Labels(context::Context& ctx, double x, double y, long long last, int step) {
  const context::ProfileState& p = ctx.profile;
  const std::string pattern = ctx.controls.Text("Text13(0)");
  auto label_at = [&](double units) {
    context::Run_Step(ctx, "Write_Chainage_Labels", [&] {
      std::string label;
      // Without a direction of 1 or -1 the label text stays empty, although Chainage_At would
      // still return a number.
      if (p.chainage_dir == 1 || p.chainage_dir == -1) {
        label = base::Format_Pattern(Chainage_At(ctx, units), pattern);
      }
      draw::Add_Label(ctx, {x + units, y - 5}, label, 2.5, 0.8);
    });
  };
  // A step of 0 or less would keep the loop from ever reaching its end, so just the end label is
  // written then.
  if (step > 0) {
    for (long long i = 0; i <= last; i += step) label_at(static_cast<double>(i));
  }
  label_at(p.plot_length);
  // This row spans 0 to -6 and so encloses the labels written at y - 5. It ends above the borehole
  // rows, which begin at -10.
  Draw_Bar_Row(ctx, p.origin_x, p.origin_y, 0, 6, "水平距离(m)");
}

void Draw_Bar_Row(context::Context& ctx, double x, double y, double top, double height,
                  const std::string& title) {
  const double right = x + ctx.profile.plot_length;
  const double upper = y + top, lower = y + top - height;
  context::Run_Step(ctx, "Draw_Bar_Row: frame", [&] {
    // The first corner is repeated at the end to close the frame.
    draw::Add_Polyline_Or_Throw(
        ctx, {x + kBarLeft, upper, x + kBarLeft, lower, right, lower, right, upper, x + kBarLeft, upper});
  });
  context::Run_Step(ctx, "Draw_Bar_Row: divider", [&] {
    draw::Add_Polyline_Or_Throw(ctx, {x, upper, x, lower});
  });
  context::Run_Step(ctx, "Draw_Bar_Row: title", [&] {
    // 11.5 is half of the 23 units between kBarLeft and the divider, which puts the title's point
    // in the middle of its cell.
    draw::Add_Label(ctx, {x - 11.5, upper - 4}, title, 2.5, 0.85);
  });
}

BarRows Explanation_Bar_Rows(const context::ControlState& controls) {
  BarRows rows;
  rows.borehole_rows = controls.Checked("Check1(4)") ? 6 : 4;
  // Four rows end at -30 and six at -40. The scale-bar row then takes the next 8 units, down to
  // -38 or -48.
  rows.bottom = -10 - 5.0 * rows.borehole_rows;
  // Has is asked first, so a form without this box counts as cleared.
  if (controls.Has("Check1(3)") && controls.Checked("Check1(3)")) {
    rows.cpt_top = rows.bottom;
    rows.bottom -= kCptRowHeight;
  }
  return rows;
}

void Draw_Borehole_Rows(context::Context& ctx) {
  if (!data::Load_Borehole_Set(ctx)) return;
  const draw::KindLayerScope on_layer(ctx, draw::LayerKind::ExplanationBar);
  const BarRows rows = Explanation_Bar_Rows(ctx.controls);
  const double x = ctx.profile.origin_x, y = ctx.profile.origin_y;
  for (int k = 1; k <= rows.borehole_rows; ++k) {
    double top = -10 - 5 * (k - 1);
    // The spacing row is handled here because its content runs between pairs of holes; the other
    // rows get their texts from Write_Borehole_Row_Texts.
    if (k == 1) Draw_Spacing_Row(ctx, x, y, -10);
    Draw_Bar_Row(ctx, x, y, top, 5, kRowTitles[k - 1]);
  }
  // A real scale-bar row starts at -30 or -40, so 0 can stand for no row. Just the frame is drawn
  // here; the bars come from Draw_Cpt_Curves, hole by hole.
  if (rows.cpt_top != 0) Draw_Bar_Row(ctx, x, y, rows.cpt_top, kCptRowHeight, "静力触探");
  Write_Borehole_Row_Texts(ctx, x, y, rows.borehole_rows);
}

namespace {

void Draw_Spacing(context::Context& ctx, double x, double y, double top, double a, double b) {
  const double d = b - a, line_y = y + top - 3;
  context::Run_Step(ctx, "Draw_Spacing_Row: left half", [&] {
    // The two halves leave a gap of 10 units for the figure. Holes 30 apart get lines from 0 to 10
    // and from 20 to 30; holes 10 or less apart leave no room, so each side becomes a stub of 2
    // units.
    double end = x + a + d / 2 - 5;
    if (!(end > x + a)) end = x + a + 2;
    draw::Add_Polyline_Or_Throw(ctx, {x + a, line_y, end, line_y});
  });
  context::Run_Step(ctx, "Draw_Spacing_Row: right half", [&] {
    double start = x + a + d / 2 + 5;
    if (!(start < x + b)) start = x + b - 2;
    draw::Add_Polyline_Or_Throw(ctx, {start, line_y, x + b, line_y});
  });
  for (double at : {x + a, x + b}) {
    context::Run_Step(ctx, "Draw_Spacing_Row: hole line", [&] {
      draw::Add_Polyline_Or_Throw(ctx, {at, y + top, at, y + top - 5});
    });
  }
  context::Run_Step(ctx, "Draw_Spacing_Row: spacing", [&] {
    draw::Add_Centred_Text(ctx, {x + a + d / 2, y + top - 4},
                           base::Format_Pattern(d * ctx.profile.h_scale, "0.00"), 2.5);
  });
}

}  // namespace

void Draw_Spacing_Row(context::Context& ctx, double x, double y, double top) {
  const std::vector<std::string>& hole_x = ctx.boreholes.hole_x;
  // Neighbours are paired in list order, so fewer than two holes draw nothing. A position that
  // cannot be read drops the spacings on both sides of that hole.
  for (size_t i = 1; i < hole_x.size(); ++i) {
    double a = 0, b = 0;
    bool known = context::Run_Step(ctx, "Draw_Spacing_Row: hole position", [&] {
      a = Required_Number(hole_x[i - 1], "hole position");
      b = Required_Number(hole_x[i], "hole position");
    });
    if (known) Draw_Spacing(ctx, x, y, top, a, b);
  }
}

void Write_Borehole_Row_Texts(context::Context& ctx, double x, double y, int row_count) {
  const context::BoreholeSet& set = ctx.boreholes;
  if (set.hole_x.empty() || set.hole_x[0].empty()) return;
  auto text_at = [&](size_t i, double height_below, auto make_text) {
    // make_text runs inside the step, so a missing or unreadable value costs one text and not the
    // rest of the row.
    context::Run_Step(ctx, "Write_Borehole_Row_Texts", [&] {
      if (i >= set.hole_x.size()) throw std::runtime_error("hole without a position");
      double hx = Required_Number(set.hole_x[i], "hole position");
      draw::Add_Centred_Text(ctx, {x + hx, y - height_below}, make_text(hx), 3);
    });
  };
  auto field = [](const std::vector<std::string>& values, size_t i) -> const std::string& {
    if (i >= values.size()) throw std::runtime_error("hole without a header");
    return values[i];
  };
  for (size_t i = 0; i < set.hole_names.size(); ++i) {
    // 19 is 4 below the upper edge of row 2 at -15, and the following rows add 5 each. Row 6 gets
    // no text here.
    text_at(i, 19, [&](double) { return set.hole_names[i]; });
    text_at(i, 24, [&](double) {
      return base::Format_Pattern(Required_Number(field(set.hole_top, i), "collar elevation"), "0.00");
    });
    text_at(i, 29, [&](double) {
      return base::Format_Pattern(Required_Number(field(set.hole_depth, i), "hole depth"), "0.00");
    });
    if (row_count == 6) {
      text_at(i, 34, [&](double hx) { return base::Format_Pattern(Chainage_At(ctx, hx), "0+000"); });
    }
  }
}

}  // namespace vever::profile
