/*
 * Draws a coordinate grid from the corner and scale boxes, and lets the user pick the corners.
 * Click_Command9 goes through Read_Grid_Area, which turns down bad numbers and oversized grids
 * before the drawing is touched; Draw_Coordinate_Grid then draws the frames and walks the nodes.
 * Sizes follow the scale through s, which is 1 at 1:10000. Edges and corners are recognised by
 * exact equality with the area's coordinates, so the walk has to start from x1 and y1 unchanged.
 */
#include "tools/coordinate_grid.h"

#include <cmath>
#include <optional>
#include <vector>

#include "base/numbers.h"
#include "cadhost/session.h"
#include "context/guarded_step.h"
#include "draw/guarded_entities.h"
#include "draw/plain_entities.h"
#include "draw/profile_session.h"
#include "tools/tool_picks.h"

namespace vever::tools {

namespace {

using cadhost::Point;

std::optional<double> Box_Number(const context::Context& ctx, const char* box) {
  const auto value = base::Strict_Number(ctx.controls.Text(box));
  // A NaN would slip through the range tests on the scale, since its comparisons are false.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// The area from the boxes; a message and nullopt when it cannot be drawn.
std::optional<GridArea> Read_Grid_Area(context::Context& ctx) {
  const auto scale = Box_Number(ctx, "Text12(0)");
  // The fraction is dropped, so 1.9 counts as 1, while 0.9 would become 0 and leave no spacing to
  // divide by. The upper limit keeps the cast to long long in range.
  if (!scale || std::trunc(*scale) < 1 || *scale > 1e12) {
    ctx.ui.Show_Message(kGridScaleInvalid);
    return std::nullopt;
  }
  const auto x1 = Box_Number(ctx, "Text11(0)"), y1 = Box_Number(ctx, "Text11(1)");
  const auto x2 = Box_Number(ctx, "Text11(2)"), y2 = Box_Number(ctx, "Text11(3)");
  if (!x1 || !y1 || !x2 || !y2) {
    ctx.ui.Show_Message(kGridCornerInvalid);
    return std::nullopt;
  }
  GridArea area{*x1, *y1, *x2, *y2, static_cast<long long>(std::trunc(*scale))};
  const double spacing = area.scale / 20.0;
  // At 1:10000 the spacing is 500, so an extent of 2000 gives 4 + 1 = 5 columns. Reversed corners
  // count as zero, as two negative counts would multiply to a positive one. Working in double
  // keeps huge extents from overflowing an integer.
  const double columns = std::max(0.0, std::floor((area.x2 - area.x1) / spacing) + 1);
  const double rows = std::max(0.0, std::floor((area.y2 - area.y1) / spacing) + 1);
  if (columns * rows > static_cast<double>(kMaxGridNodes)) {
    ctx.ui.Show_Message(kGridTooLarge);
    return std::nullopt;
  }
  return area;
}

void Draw_Grid_Frames(context::Context& ctx, const GridArea& a, double s) {
  draw::PolylineLook inner;
  inner.layer = kGridLayer;
  draw::Add_Polyline(ctx, "Grid inner frame",
                     {{a.x1, a.y1}, {a.x2, a.y1}, {a.x2, a.y2}, {a.x1, a.y2}, {a.x1, a.y1}}, inner);
  // At 1:5000 s is 0.5, so the outer frame stands 30 outside the inner one and is 2.5 thick.
  const double e = 60 * s;
  draw::PolylineLook outer = inner;
  // Five vertices make four segments, and each needs its own width entry.
  for (int segment = 0; segment < 4; ++segment) outer.widths.push_back({segment, 5 * s, 5 * s});
  draw::Add_Polyline(ctx, "Grid outer frame",
                     {{a.x1 - e, a.y1 - e},
                      {a.x2 + e, a.y1 - e},
                      {a.x2 + e, a.y2 + e},
                      {a.x1 - e, a.y2 + e},
                      {a.x1 - e, a.y1 - e}},
                     outer);
}

std::string Kilometres(double metres) { return base::Format_Pattern(metres / 1000, "0.00"); }

// The upper labels stand 38 s above the top edge on the left and 37 s on the right.
void Write_Corner_Labels(context::Context& ctx, const GridArea& a, double x, double y, double s,
                         std::int16_t height) {
  // Called for corners only, so a node that is not left is right, and one that is not bottom is
  // top.
  const bool left = x == a.x1, bottom = y == a.y1;
  const Point x_at{x - 47 * s, bottom ? y - 55 * s : y + (left ? 38 : 37) * s};
  const Point y_at{left ? x - 55 * s : x, y + 2 * s};
  Write_ZBXY(ctx, Kilometres(x), x_at, 0, height);
  Write_ZBXY(ctx, Kilometres(y), y_at, 0, height);
}

// The walk may step past x2 or y2 when the extent is no multiple of the spacing; the corners there
// then get no labels.
bool Is_Corner(const GridArea& a, double x, double y) {
  return (x == a.x1 || x == a.x2) && (y == a.y1 || y == a.y2);
}

void Draw_Grid_Node(context::Context& ctx, const GridArea& a, double x, double y, double s,
                    std::int16_t height) {
  if (Is_Corner(a, x, y)) Write_Corner_Labels(ctx, a, x, y, s, height);
  const std::string path = ctx.Tq_Path() + Grid_Node_Block(a, x, y);
  cadhost::BlockRefObject block;
  // Without an inserted block there is nothing to put on a layer, so this node ends here and the
  // walk goes on to the next.
  if (!context::Run_Step(
          ctx, "Grid node block",
          [&] {
            block = draw::Model_Space(ctx).InsertBlock({x, y}, path, 5 * s, 5 * s, 5 * s, 0);
          },
          path)) {
    return;
  }
  context::Run_Step(
      ctx, "Grid node block layer", [&] { block.Layer(kGridLayer); }, path);
}

double Next_Node(double value, double spacing) {
  // Near 1e17 neighbouring doubles lie 16 apart, so adding 5 changes nothing. The infinity
  // returned then exceeds any finite x2 or y2 and ends the loop.
  const double next = value + spacing;
  return next > value ? next : INFINITY;
}

}  // namespace

const char* Grid_Node_Block(const GridArea& a, double x, double y) {
  // A corner also meets the tests for its two edges, so the corners must be asked first.
  const bool left = x == a.x1, right = x == a.x2, bottom = y == a.y1, top = y == a.y2;
  if (left && bottom) return "PMTK10-1.dwg";
  if (left && top) return "PMTK10-2.dwg";
  if (right && bottom) return "PMTK10-3.dwg";
  if (right && top) return "PMTK10-4.dwg";
  if (left) return "PMTK10-5.dwg";
  if (right) return "PMTK10-6.dwg";
  if (bottom) return "PMTK10-7.dwg";
  if (top) return "PMTK10-8.dwg";
  return "PMTK10-9.dwg";
}

void Write_ZBXY(context::Context& ctx, const std::string& text, Point at, std::int16_t flag,
                std::int16_t height) {
  cadhost::TextObject label;
  if (!context::Run_Step(ctx, "Write_ZBXY",
                         [&] { label = draw::Model_Space(ctx).AddText(text, at, height); })) {
    return;
  }
  // Each property is a step whose result is ignored, so a refused one does not keep the later ones
  // from being tried.
  context::Run_Step(ctx, "Write_ZBXY width factor", [&] { label.ScaleFactor(0.7); });
  if (flag == 1) {
    context::Run_Step(ctx, "Write_ZBXY alignment", [&] {
      label.HorizontalAlignment(1);
      label.TextAlignmentPoint(at);
    });
  }
  context::Run_Step(ctx, "Write_ZBXY style", [&] { label.StyleName("ST"); });
}

void Draw_Coordinate_Grid(context::Context& ctx, const GridArea& a) {
  const double s = a.scale / 10000.0;
  const double spacing = a.scale / 20.0;
  // Half-even rounding to a whole height: 18 at 1:10000, 9 at 1:5000, and 4.5 becomes 4 at 1:2500.
  const auto height = static_cast<std::int16_t>(base::Round_Half_Even(18 * s));
  draw::Open_Cad_Session(ctx.session, ctx.ui);
  cadhost::Set_Layer(ctx.session, kGridLayer);
  Draw_Grid_Frames(ctx, a, s);
  // Columns left to right, each bottom to top; each step adds the spacing to the last value, so
  // the far edge gets its edge blocks only when the extent is a multiple of the spacing. A step
  // too small to move a huge coordinate ends the walk instead of repeating one node.
  for (double x = a.x1; x <= a.x2; x = Next_Node(x, spacing)) {
    for (double y = a.y1; y <= a.y2; y = Next_Node(y, spacing)) Draw_Grid_Node(ctx, a, x, y, s, height);
  }
}

void Click_Command9(context::Context& ctx, int member) {
  if (member != 1) return;
  if (const auto area = Read_Grid_Area(ctx)) Draw_Coordinate_Grid(ctx, *area);
}

void Click_Command18(context::Context& ctx, int member) {
  // Tested before the session is opened, so another member leaves the CAD side alone.
  if (member != 0 && member != 1) return;
  draw::Open_Cad_Session(ctx.session, ctx.ui);
  const bool lower_left = member == 0;
  const auto p = Pick_Point(ctx, lower_left ? kLowerLeftPrompt : kUpperRightPrompt, "Pick grid corner");
  if (!p) return;
  ctx.controls.Set_Text(lower_left ? "Text11(0)" : "Text11(2)", base::Format_General(p->x));
  ctx.controls.Set_Text(lower_left ? "Text11(1)" : "Text11(3)", base::Format_General(p->y));
}

}  // namespace vever::tools
