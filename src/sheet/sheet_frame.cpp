/*
 * Draws a sheet's outer and inner borders and fills in its title block. Click_Command10 opens the
 * session, may first put a picked corner into Text8 and Text9, and then Draw_Frame_At_Boxes reads
 * everything from the controls. Sizes occur in two forms: the paper's own height and width, as in
 * Text5 and Text6, and across/up, which is the sheet as it is turned. Inner_Margins serves both
 * the inner border and the title block's corner, which keeps the two together.
 */
#include "sheet/sheet_frame.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/numbers.h"
#include "cadhost/model/cad_error.h"
#include "cadhost/session.h"
#include "context/guarded_step.h"
#include "draw/drawing_layers.h"
#include "draw/profile_session.h"

namespace vever::sheet {

namespace {

using cadhost::Point;

// Flat x, y pairs of five points, the first repeated to close the ring. That makes four segments,
// numbered 0 to 3, which the width loop in Draw_Sheet_Frame counts on.
std::vector<double> Closed_Ring(Point ll, Point ur) {
  return {ll.x, ll.y, ur.x, ll.y, ur.x, ur.y, ll.x, ur.y, ll.x, ll.y};
}

// A sheet of no size, or one whose size is not a number, would leave a degenerate or inverted
// border in the drawing; such a frame is refused.
void Require_Sheet_Size(double x0, double y0, double w, double h) {
  // Finiteness needs its own test: a NaN compares false with everything, so `w <= 0` alone would
  // let it through.
  const bool finite = std::isfinite(x0) && std::isfinite(y0) && std::isfinite(w) && std::isfinite(h);
  if (!finite || w <= 0 || h <= 0) {
    throw cadhost::Cad_Error("The sheet size " + base::Format_General(w) + " x " + base::Format_General(h) +
                             " cannot be drawn");
  }
}

// Offsets run from the title block's insertion corner at the lower right, hence the negative x.
// With the corner at (400, 10), the large Text7(0) goes to (332.5, 61).
struct CellText {
  const char* control;
  Point large_offset;
  Point small_offset;
  std::int16_t large_p, large_q, small_p, small_q;  // fit limits; 0 for a centred text
};

// In the order they are written.
constexpr CellText kCells[] = {
    {"Text7(0)", {-67.5, 51}, {-35, 37}, 12, 10, 10, 8}, {"Text7(5)", {-67.5, 44}, {-35, 30}, 12, 10, 10, 8},
    {"Text7(1)", {-45, 33}, {-25, 20}, 22, 18, 18, 14},  {"Text7(2)", {-45, 25}, {-25, 13}, 22, 18, 18, 14},
    {"Combo1", {-22.5, 51}, {-10, 37}, 0, 0, 0, 0},      {"Text7(3)", {-60, 9}, {-65, 2}, 0, 0, 0, 0},
    {"Text7(4)", {-37.5, 2}, {-20, 2}, 0, 0, 0, 0},
};

// The boxes are written only after GetPoint has returned, so a failed pick leaves the earlier
// corner in force.
void Pick_Corner(context::Context& ctx) {
  context::Run_Step(ctx, "pick sheet corner", [&] {
    if (ctx.session.acad_app) ctx.ui.Bring_To_Front(ctx.session.acad_app->Caption());
    const Point corner = ctx.session.acad_util.GetPoint(kCornerPrompt);
    ctx.controls.Set_Text("Text8", base::Format_General(corner.x));
    ctx.controls.Set_Text("Text9", base::Format_General(corner.y));
  });
}

}  // namespace

// The limit is strict and looks at the upward size: 210 up gets the small margins, 297 up the
// large ones.
Margins Inner_Margins(Orientation orientation, double up) {
  const bool large = up > 210;
  if (orientation == Orientation::Horizontal) return large ? Margins{25, 10, 10, 10} : Margins{15, 5, 5, 5};
  return large ? Margins{10, 10, 10, 25} : Margins{5, 5, 5, 15};
}

// Takes the paper's own height and width and turns them itself; passing across and up would turn a
// vertical sheet twice. The large block depends on the paper height alone, so orientation does not
// affect that choice.
TitleBlockPlace Place_Title_Block(Point sheet_corner, double height, double width, Orientation orientation) {
  const bool horizontal = orientation == Orientation::Horizontal;
  const double across = horizontal ? width : height;
  const double up = horizontal ? height : width;
  // The title block sits in the lower-right corner of the inner border, so it takes the border's
  // margins: a vertical A4 has the large ones (297 up) although its paper height is 210.
  const Margins m = Inner_Margins(orientation, up);
  return {{sheet_corner.x + across - m.right, sheet_corner.y + m.bottom}, height >= 597};
}

std::string Title_Block_File(const context::Context& ctx, bool large_block) {
  // The name is appended directly, so the path has to end in its own separator.
  return ctx.Tq_Path() + (large_block ? "tuqi0-1.dwg" : "tuqi2-4.dwg");
}

// `w` and `h` are the sheet as turned, across and up. Orientation 0 is horizontal and every other
// value vertical. The two borders are separate steps, so each checks the size for itself.
void Draw_Sheet_Frame(context::Context& ctx, double x0, double y0, double w, double h, int orientation) {
  const draw::KindLayerScope on_layer(ctx, draw::LayerKind::Frame);
  const Orientation way = orientation == 0 ? Orientation::Horizontal : Orientation::Vertical;
  const Margins m = Inner_Margins(way, h);
  context::Run_Step(ctx, "outer sheet border", [&] {
    Require_Sheet_Size(x0, y0, w, h);
    ctx.session.model_space.AddLightWeightPolyline(Closed_Ring({x0, y0}, {x0 + w, y0 + h}));
    // The outer border is the sheet: the drawing's limits, which plots and PDF pages cover.
    if (ctx.session.acad_doc)
      ctx.session.acad_doc->Data().limits = cadhost::Limits{{x0, y0}, {x0 + w, y0 + h}};
  });
  cadhost::PolylineObject inner;
  if (!context::Run_Step(ctx, "inner sheet border", [&] {
        Require_Sheet_Size(x0, y0, w, h);
        inner = ctx.session.model_space.AddLightWeightPolyline(
            Closed_Ring({x0 + m.left, y0 + m.bottom}, {x0 + w - m.right, y0 + h - m.top}));
      })) {
    return;
  }
  // The outline is width 1 at both ends of each side; one refused side does not affect the others.
  for (int segment = 0; segment < 4; ++segment) {
    context::Run_Step(ctx, "inner sheet border width", [&] { inner.SetWidth(segment, 1, 1); });
  }
}

void Draw_Title_Block(context::Context& ctx, Point corner, bool large_block) {
  const draw::KindLayerScope on_layer(ctx, draw::LayerKind::Frame);
  for (const CellText& cell : kCells) {
    const Point offset = large_block ? cell.large_offset : cell.small_offset;
    const Point at{corner.x + offset.x, corner.y + offset.y};
    const std::string text = ctx.controls.Text(cell.control);
    const std::int16_t p = large_block ? cell.large_p : cell.small_p;
    const std::int16_t q = large_block ? cell.large_q : cell.small_q;
    // A positive `p` selects fitted text; the cells with zeros are centred.
    if (p > 0) {
      cadhost::Add_Fit_Text(ctx.session, at, text, p, q);
    } else {
      cadhost::Add_Center_Text(ctx.session, at, text);
    }
  }
  const std::string block = Title_Block_File(ctx, large_block);
  // The block goes in at the same corner at ten times its size, while the cell offsets above are
  // already in drawing units and are not scaled.
  context::Run_Step(
      ctx, "title block", [&] { ctx.session.model_space.InsertBlock(corner, block, 10, 10, 10, 0); }, block);
}

// With height 297 and width 420, horizontal gives 420 across and 297 up, vertical 297 across and
// 420 up. Option2(0) wins if both are checked.
std::optional<SheetSize> Sheet_Of_Boxes(const context::ControlState& c) {
  const double height = base::Lenient_Number(c.Text("Text5"));
  const double width = base::Lenient_Number(c.Text("Text6"));
  if (c.Checked("Option2(0)")) return SheetSize{Orientation::Horizontal, width, height};
  if (c.Checked("Option2(1)")) return SheetSize{Orientation::Vertical, height, width};
  return std::nullopt;
}

void Draw_Frame_At_Boxes(context::Context& ctx) {
  const context::ControlState& c = ctx.controls;
  const std::optional<SheetSize> sheet = Sheet_Of_Boxes(c);
  if (!sheet) return;  // no orientation chosen: there is no sheet to place a title block on
  const Point corner{base::Lenient_Number(c.Text("Text8")), base::Lenient_Number(c.Text("Text9"))};
  const bool horizontal = sheet->orientation == Orientation::Horizontal;
  Draw_Sheet_Frame(ctx, corner.x, corner.y, sheet->across, sheet->up, horizontal ? 0 : -1);
  if (!c.Checked("Check4")) return;
  // Read again because Place_Title_Block needs the paper's unturned sizes, not those in `sheet`.
  const double height = base::Lenient_Number(c.Text("Text5"));
  const double width = base::Lenient_Number(c.Text("Text6"));
  const TitleBlockPlace place = Place_Title_Block(corner, height, width, sheet->orientation);
  Draw_Title_Block(ctx, place.corner, place.large_block);
}

void Click_Command10(context::Context& ctx) {
  draw::Open_Cad_Session(ctx.session, ctx.ui);
  // The pick has to come before the drawing, which takes its corner from the boxes that the pick
  // fills.
  if (ctx.controls.Checked("Check3")) Pick_Corner(ctx);
  Draw_Frame_At_Boxes(ctx);
}

}  // namespace vever::sheet
