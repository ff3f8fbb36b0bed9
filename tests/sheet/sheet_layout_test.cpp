// The sheet around a drawn profile: the inner border clear of the explanation bar, and the layout
// on the smallest paper that holds the profile, its legend and its title.
#include "sheet/sheet_layout.h"

#include <gtest/gtest.h>

#include "context/paper_sizes.h"
#include "profile/cpt_curves.h"
#include "profile/explanation_bar.h"
#include "sheet/title_block.h"
#include "sheet_fixture.h"

namespace vever::sheet {
namespace {

using testing::SheetFixture;

class SheetLayoutTest : public SheetFixture {
 protected:
  // The base fixture has to be set up before ctx and dir are used here. The hole list names ZK1
  // and J1, and each has its .ZK file of the same name under holes.
  void SetUp() override {
    SheetFixture::SetUp();
    context::ProfileState& p = ctx.profile;
    p.origin_x = 100;
    p.origin_y = 50;
    p.plot_length = 150;
    p.plot_height = 100;
    p.h_scale = 0.5;
    testing::Write_Lines(ctx.pm_base + ".-k", {"ZK1", "10", "", "J1", "60", ""});
    testing::Write_Lines(dir / "holes" / "ZK1.ZK", {"ZK1,1", "30.5", "120.45", "", "0", "", ""});
    testing::Write_Lines(dir / "holes" / "J1.ZK", {"J1,6", "12", "81.3", "", "50", "", ""});
  }

  // The bar with its rows and the scale bar of the CPT hole; returns its box from the entities.
  Box Draw_Bar() {
    // Taking the count first limits the returned box to what this call appends, whatever the model
    // space already holds.
    const std::size_t first = Doc().model_space.size();
    const context::ProfileState& p = ctx.profile;
    profile::Draw_Explanation_Bar(ctx, p.origin_x, p.origin_y);
    profile::Draw_Borehole_Rows(ctx);
    profile::Draw_Cpt_Scale_Bar(ctx, p.origin_x + 1, p.origin_y, profile::Get_Cpt_Row_Offset(ctx), 40, 2, 1);
    return Model_Extents(Doc(), first, Doc().model_space.size());
  }

  // The thick inner border as a box.
  Box Inner_Border() {
    Box box;
    for (const cadhost::LwPolyline& line : Polylines()) {
      // Five vertices are a rectangle with its first corner repeated at the end, and the start
      // width of 1 singles out the inner border. Without a match the box stays empty; several
      // matches merge into one.
      if (line.vertices.size() == 5 && line.vertices[0].start_width == 1) {
        for (const cadhost::Vertex& v : line.vertices) box.Add(v.p);
      }
    }
    return box;
  }

  // The index counts entries of context::Paper_Sizes(), headings included, so the list and that
  // table must keep the same order.
  void Choose_Paper(int index) {
    ctx.controls.Select_Item("Combox", index);
    context::Apply_Paper_Choice(ctx.controls);
  }
};

TEST_F(SheetLayoutTest, InnerBorderClearsTheBarOnEveryPaper) {
  const auto& papers = context::Paper_Sizes();
  for (const bool cpt : {false, true}) {
    for (const bool six_rows : {false, true}) {
      ctx.controls.Set_Checked("Check1(3)", cpt);
      ctx.controls.Set_Checked("Check1(4)", six_rows);
      for (int index = 0; index < static_cast<int>(papers.size()); ++index) {
        if (papers[index].Is_Heading()) continue;
        SCOPED_TRACE(std::string(papers[index].item) + (cpt ? " cpt" : "") + (six_rows ? " six" : ""));
        // Borders of earlier rounds have to go: Inner_Border merges what it finds, and a merged
        // box could contain the bar although the current border does not.
        Doc().model_space.clear();
        Choose_Paper(index);
        const Box bar = Draw_Bar();
        // The proposed corner travels through Text8 and Text9, because the frame is drawn from
        // those boxes and not from a passed point.
        const cadhost::Point corner = Propose_Sheet_Corner(ctx);
        ctx.controls.Set_Text("Text8", std::to_string(corner.x));
        ctx.controls.Set_Text("Text9", std::to_string(corner.y));
        Draw_Frame_At_Boxes(ctx);
        EXPECT_TRUE(Inner_Border().Contains(bar.Grown(1)));
      }
    }
  }
}

// On A3 the title block leaves 385 - 95 = 290 across beside it and 277 - 42 = 235 above it. The
// 300 x 200 piece is too wide for the first but fits above the block; 360 x 240 exceeds both and
// needs the 594 x 420 sheet. A width of 366 is below 385 until the gap on both sides is added. On
// the upright sheet 300 exceeds the full 297.
TEST(FitSheet, SmallestPaperThatHoldsThePiecesBesideTheTitleBlock) {
  const struct {
    Box piece;
    SheetSize size;
    double paper_height;
    bool fits;
  } cases[] = {
      // A3 laid across: inner 385 x 277, the small title block 95 x 42 in its lower right.
      {{0, 0, 300, 200, false}, {Orientation::Horizontal, 420, 297}, 297, true},
      {{0, 0, 366, 200, false}, {Orientation::Horizontal, 420, 297}, 297, false},  // too wide
      {{0, 0, 360, 240, false}, {Orientation::Horizontal, 420, 297}, 297, false},  // on the title block
      {{0, 0, 360, 240, false}, {Orientation::Horizontal, 594, 420}, 420, true},
      {{0, 0, 300, 200, false}, {Orientation::Vertical, 297, 420}, 297, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.piece.max_x);
    const auto corner = Fit_Sheet({c.piece}, c.size, c.paper_height);
    ASSERT_EQ(corner.has_value(), c.fits);
    if (!corner) continue;
    const Margins m = Inner_Margins(c.size.orientation, c.size.up);
    // The corner is the lower left of the outer sheet, so the left and bottom margins are added to
    // it and the right and top ones come off the far edges.
    const Box inner{corner->x + m.left, corner->y + m.bottom, corner->x + c.size.across - m.right,
                    corner->y + c.size.up - m.top, false};
    EXPECT_TRUE(inner.Contains(c.piece.Grown(kLayoutGap)));
  }
}

TEST_F(SheetLayoutTest, LayoutPutsEverythingInsideTheSmallestSheet) {
  ctx.controls.Set_Checked("Check1(3)", true);
  Draw_Bar();
  ctx.controls.Set_Text("Text1", "DC,Q$4^al,第四系全新统冲积层\r\nTC,sy01,砂岩\r\nDCFJX,地层分界线\r\n");
  ctx.controls.Set_Text("Text7(1)", "某某水库");
  ctx.controls.Set_Text("Text7(2)", "坝址剖面");
  // Splits the drawing by index: entities before it are the profile, those from it on come from
  // Lay_Out_Sheet, so it must be taken before that call.
  const std::size_t profile_end = Doc().model_space.size();
  const Box profile = Model_Extents(Doc());
  Lay_Out_Sheet(ctx);

  // Relies on the legend title being the first entity that the layout appends.
  const Box legend_title = Model_Extents(Doc(), profile_end, profile_end + 1);
  EXPECT_GT(legend_title.min_x, profile.max_x) << "the legend stands right of the profile";
  const cadhost::Text* title = Find_Text("某某水库坝址剖面");
  ASSERT_NE(title, nullptr);
  EXPECT_GT(title->alignment_point.y, profile.max_y);

  const int chosen = ctx.controls.List_Index("Combox");
  ASSERT_GE(chosen, 0);
  const context::PaperSize& paper = context::Paper_Sizes()[chosen];
  EXPECT_EQ(ctx.controls.Text("Text6"), std::to_string(paper.width));
  const Box inner = Inner_Border();
  ASSERT_FALSE(inner.empty);
  Box drawn;
  for (std::size_t i = 0; i < profile_end; ++i) drawn.Add(Entity_Extents(Doc(), Doc().model_space[i]));
  for (std::size_t i = profile_end; i < Doc().model_space.size(); ++i) {
    const cadhost::Entity& e = Doc().model_space[i];
    const auto* line = std::get_if<cadhost::LwPolyline>(&e);
    // Only a rectangle that encloses the inner border, or is that border, gets left out; smaller
    // five-vertex lines still count as drawn content.
    if (line && line->vertices.size() == 5 && Box(Entity_Extents(Doc(), e)).Contains(inner))
      continue;                                                  // borders
    if (std::holds_alternative<cadhost::BlockRef>(e)) continue;  // the title block, checked below
    drawn.Add(Entity_Extents(Doc(), e));
  }
  EXPECT_TRUE(inner.Contains(drawn)) << drawn.min_x << " " << drawn.min_y << " " << drawn.max_x << " "
                                     << drawn.max_y;
  // No paper of the list smaller than the chosen one holds the same pieces.
  for (const context::PaperSize& smaller : context::Paper_Sizes()) {
    // Papers are compared by area, and those of equal area, the chosen one included, are skipped.
    if (smaller.Is_Heading() || smaller.height * smaller.width >= paper.height * paper.width) continue;
    SCOPED_TRACE(smaller.item);
    EXPECT_FALSE(Fit_Sheet({drawn}, {Orientation::Horizontal, double(smaller.width), double(smaller.height)},
                           smaller.height));
  }
}

}  // namespace
}  // namespace vever::sheet
