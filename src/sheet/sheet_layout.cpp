/*
 * Lays out a drawn profile with its legend and title, finds a sheet that holds them, and hands the
 * result to Draw_Frame_At_Boxes through the paper, orientation and corner boxes. Each piece is
 * drawn first, measured, then moved, so the order is fixed: the profile is measured before the
 * legend is added, and the title needs the extents of both. Fit_Sheet does the geometry without
 * touching the drawing or the boxes, while Choose_Sheet tries papers with it. Once placed, the
 * pieces stay put and the sheet is positioned around them.
 */
#include "sheet/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "base/numbers.h"
#include "context/paper_sizes.h"
#include "draw/profile_session.h"
#include "legend/legend_commands.h"
#include "legend/legend_drawing.h"
#include "legend/legend_list.h"
#include "sheet/drawing_title.h"

namespace vever::sheet {

namespace {

using cadhost::Point;

// The box is the one after the move. When nothing was drawn it is empty and moved_by stays zero.
struct Placed {
  Box box;
  Point moved_by;
};

// Draws a piece where it falls, then moves it by what `offset` asks of its box.
Placed Draw_And_Move(context::Context& ctx, const std::function<void()>& draw,
                     const std::function<Point(const Box&)>& offset) {
  cadhost::Drawing& drawing = ctx.session.acad_doc->Data();
  // Whatever is appended from this index on counts as the piece, so `draw` may only append to
  // model space.
  const std::size_t first = drawing.model_space.size();
  draw();
  Placed placed{Model_Extents(drawing, first, drawing.model_space.size()), {0, 0}};
  if (placed.box.empty) return placed;
  placed.moved_by = offset(placed.box);
  Move_Model_Entities(drawing, first, placed.moved_by.x, placed.moved_by.y);
  // The box is shifted by the same amounts as the entities, which saves measuring them again.
  Box& b = placed.box;
  b = {b.min_x + placed.moved_by.x, b.min_y + placed.moved_by.y, b.max_x + placed.moved_by.x,
       b.max_y + placed.moved_by.y, false};
  return placed;
}

bool Has_Legend_Entries(const context::Context& ctx) {
  const std::vector<std::string> lines = legend::Legend_Lines(ctx);
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return !line.empty(); });
}

// The names stand 22.25 right of each cell (3.5 high, width factor 0.8); a column wide enough for
// the longest keeps it off the next column's symbols.
void Widen_Legend_Columns(context::ControlState& c, const std::vector<std::string>& cells) {
  // Starting from the present width means the column can grow but not shrink. A name with an
  // advance of 10 needs 22.25 + 28 + 5 = 55.25, rounded up to 56.
  double widest = base::Lenient_Number(c.Text("Text2(1)"));
  for (const std::string& cell : cells) {
    // The name is what follows the last comma. Without a comma find_last_of gives npos, which
    // wraps to 0 when 1 is added, so the whole cell is taken.
    const std::string name = cell.substr(cell.find_last_of(',') + 1);
    widest = std::max(widest, std::ceil(22.25 + Text_Advance(name) * 3.5 * 0.8 + kLayoutGap / 2));
  }
  c.Set_Text("Text2(1)", base::Format_General(widest));
}

// The legend right of the profile, its top level with the profile's; Text3/Text4 follow it.
Box Place_Legend(context::Context& ctx, const Box& profile) {
  if (!Has_Legend_Entries(ctx)) return {};
  context::ControlState& c = ctx.controls;
  Widen_Legend_Columns(c, legend::Legend_Cells(legend::Legend_Lines(ctx)));
  // With both boxes at zero, the move that follows is itself the position to write back into them.
  c.Set_Text("Text3", "0");
  c.Set_Text("Text4", "0");
  const Placed legend = Draw_And_Move(
      ctx, [&] { legend::Draw_Legend_At_Boxes(ctx); },
      [&](const Box& b) {
        // With the profile ending at x 200 and y 100, and a legend box starting at x 5 with its
        // top at 20, the move is 205 right and 80 up.
        return Point{profile.max_x + kLayoutGap - b.min_x, profile.max_y - b.max_y};
      });
  c.Set_Text("Text3", base::Format_General(legend.moved_by.x));
  c.Set_Text("Text4", base::Format_General(legend.moved_by.y));
  return legend.box;
}

Box Place_Title(context::Context& ctx, const Box& below) {
  // Boxes that were filled before, for instance by Click_Command16, are used as they stand.
  if (!ctx.title_boxes_initialised) Refresh_Title_Boxes(ctx);
  return Draw_And_Move(
             ctx,
             [&] {
               Write_Drawing_Title(ctx, {0, 0});
             },
             [&](const Box& b) {
               // The title is written at the origin, then its middle is set over the middle of
               // `below` and its lower edge kLayoutGap above that box.
               return Point{(below.min_x + below.max_x) / 2 - (b.min_x + b.max_x) / 2,
                            below.max_y + kLayoutGap - b.min_y};
             })
      .box;
}

Box Bounds(const std::vector<Box>& pieces) {
  Box all;
  for (const Box& piece : pieces) all.Add(piece);
  return all;
}

// Papers of the list, smallest first (by area; the list's order among equals).
std::vector<int> Papers_By_Size() {
  // Headings are left out, but the indices remain those of the full list, because Use_Paper needs
  // them for both Combox and Paper_Sizes.
  const auto& sizes = context::Paper_Sizes();
  std::vector<int> order;
  for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
    if (!sizes[i].Is_Heading()) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return sizes[a].height * sizes[a].width < sizes[b].height * sizes[b].width;
  });
  return order;
}

// A paper of height 297 and width 420 gives 420 across and 297 up when horizontal, 297 across and
// 420 up when vertical.
SheetSize Laid(Orientation orientation, double height, double width) {
  if (orientation == Orientation::Horizontal) return {orientation, width, height};
  return {orientation, height, width};
}

// The corner that centres the pieces in the inner border.
Point Centred_Corner(const Box& all, const SheetSize& size, const Margins& m) {
  // Pieces from x 0 to 300 on a sheet 420 across with side margins 25 and 5 give an inner width of
  // 390 and a corner at 150 - 195 - 25 = -70. The inner border then runs from -45 to 345, 45 clear
  // on both sides.
  const double inner_w = size.across - m.left - m.right, inner_h = size.up - m.bottom - m.top;
  return {(all.min_x + all.max_x) / 2 - inner_w / 2 - m.left,
          (all.min_y + all.max_y) / 2 - inner_h / 2 - m.bottom};
}

// Combox and the two size boxes must name the same paper, since the frame is later drawn from
// Text5 and Text6 and not from the list index.
void Use_Paper(context::Context& ctx, int index) {
  const context::PaperSize& paper = context::Paper_Sizes()[index];
  ctx.controls.Select_Item("Combox", index);
  ctx.controls.Set_Text("Text5", std::to_string(paper.height));
  ctx.controls.Set_Text("Text6", std::to_string(paper.width));
  context::Update_Paper_Step(ctx.controls);
}

// The corner of the sheet that holds the pieces: the paper of the boxes with chk_pb, else the
// smallest of the list (chosen into Combox, Text5 and Text6).
Point Choose_Sheet(context::Context& ctx, const std::vector<Box>& pieces, Orientation orientation) {
  context::ControlState& c = ctx.controls;
  if (c.Checked("chk_pb")) {
    const double height = base::Lenient_Number(c.Text("Text5")),
                 width = base::Lenient_Number(c.Text("Text6"));
    const SheetSize size = Laid(orientation, height, width);
    if (const auto corner = Fit_Sheet(pieces, size, height)) return *corner;
    ctx.ui.Show_Message(kChosenPaperTooSmall);
    // The frame is drawn despite the message, centred so that any overrun is shared evenly between
    // opposite sides.
    return Centred_Corner(Bounds(pieces), size, Inner_Margins(orientation, size.up));
  }
  const std::vector<int> papers = Papers_By_Size();
  // The papers come in order of area, so the first that fits is the smallest and ends the search.
  for (int index : papers) {
    const context::PaperSize& paper = context::Paper_Sizes()[index];
    if (const auto corner = Fit_Sheet(pieces, Laid(orientation, paper.height, paper.width), paper.height)) {
      Use_Paper(ctx, index);
      return *corner;
    }
  }
  // back() is the largest paper and requires at least one list entry that is not a heading.
  Use_Paper(ctx, papers.back());
  ctx.ui.Show_Message(kNoPaperLargeEnough);
  const context::PaperSize& largest = context::Paper_Sizes()[papers.back()];
  const SheetSize size = Laid(orientation, largest.height, largest.width);
  return Centred_Corner(Bounds(pieces), size, Inner_Margins(orientation, size.up));
}

}  // namespace

// Fit_Sheet keeps this rectangle free, so the sizes must agree with what the inserted block
// covers.
TitleBlockSize Title_Block_Size(bool large_block) {
  // The blocks of the support library as inserted at scale 10.
  return large_block ? TitleBlockSize{90, 56} : TitleBlockSize{95, 42};
}

std::optional<Point> Fit_Sheet(const std::vector<Box>& pieces, const SheetSize& size, double paper_height) {
  const Box all = Bounds(pieces);
  const Margins m = Inner_Margins(size.orientation, size.up);
  const double inner_w = size.across - m.left - m.right, inner_h = size.up - m.bottom - m.top;
  // The gap is needed on both sides: an inner width of 390 takes pieces up to exactly 370 wide.
  if (all.empty || all.Width() + 2 * kLayoutGap > inner_w || all.Height() + 2 * kLayoutGap > inner_h) {
    return std::nullopt;
  }
  const Point centred = Centred_Corner(all, size, m);
  // The second try pushes the pieces into the upper left of the inner border, one gap off it,
  // which leaves the most room at the lower right where the title block stands.
  const Point upper_left{all.min_x - kLayoutGap - m.left, all.max_y + kLayoutGap + m.top - size.up};
  // The block depends on the listed paper height, not on size.up, so turning the sheet does not
  // change it.
  const TitleBlockSize block = Title_Block_Size(paper_height >= 597);
  for (const Point corner : {centred, upper_left}) {
    const double right = corner.x + size.across - m.right, bottom = corner.y + m.bottom;
    const Box title_block =
        Box{right - block.width, bottom, right, bottom + block.height, false}.Grown(kLayoutGap);
    // Pieces are tested one by one, not by their joint bounds, so the block may use free space
    // such as that below a short legend.
    const bool clear = std::none_of(pieces.begin(), pieces.end(),
                                    [&](const Box& piece) { return piece.Overlaps(title_block); });
    if (clear) return corner;
  }
  return std::nullopt;
}

void Lay_Out_Sheet(context::Context& ctx) {
  draw::Open_Cad_Session(ctx.session, ctx.ui);
  if (!ctx.session.acad_doc) return;
  // Measured before anything is added; whatever the drawing already holds counts as the profile.
  const Box profile = Model_Extents(ctx.session.acad_doc->Data());
  if (profile.empty) {
    ctx.ui.Show_Message(kNothingToLayOut);
    return;
  }
  std::vector<Box> pieces{profile};
  pieces.push_back(Place_Legend(ctx, profile));
  pieces.push_back(Place_Title(ctx, Bounds(pieces)));
  std::optional<SheetSize> chosen = Sheet_Of_Boxes(ctx.controls);
  // The frame reads its orientation from Option2, so the horizontal default must be set there too,
  // or sheet and frame would disagree.
  if (!chosen) ctx.controls.Choose_Option("Option2(0)");
  const Point corner = Choose_Sheet(ctx, pieces, chosen ? chosen->orientation : Orientation::Horizontal);
  ctx.controls.Set_Text("Text8", base::Format_General(corner.x));
  ctx.controls.Set_Text("Text9", base::Format_General(corner.y));
  Draw_Frame_At_Boxes(ctx);
}

void Register_Layout_Command(context::CommandRegistry& registry) {
  registry.Add("cmd_pb", "layout",
               "自动排版: legend, title and the smallest sheet that holds them with the drawn profile",
               Lay_Out_Sheet);
}

}  // namespace vever::sheet
