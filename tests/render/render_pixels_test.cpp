// Linework, hatches, colours and blocks, checked on rendered pixels.
#include <cmath>

#include "cadhost/automation/automation.h"
#include "render/hatch_lines.h"
#include "render_fixture.h"

namespace vever::render {
namespace {

using namespace cadhost;
using testing::Box_Of;
using testing::Ink_Box;
using testing::Ink_Count;
using testing::Pixel_At;
using testing::Polyline;
using testing::Render;
using testing::View;

constexpr double kPx = 0.1;  // one pixel at the fixture's 10 px per unit

// Ink_Box reports pixel centres, so even a perfect edge reads half a pixel inwards: the bar from y
// 48 to 52 gives 48.05 and 51.95. The tolerance of one pixel absorbs that and still catches a bar
// one unit too wide or one with caps added past its ends.
TEST(RenderWidths, BarOfWidthFourFillsFourUnitsAndNoMore) {
  Drawing d;
  d.model_space.push_back(Polyline({{10, 50}, {60, 50}}, 4, 4));
  const View view;
  const QImage image = Render(d, view);
  const Box ink = Ink_Box(image, view);
  EXPECT_NEAR(ink.min_y, 48, kPx);
  EXPECT_NEAR(ink.max_y, 52, kPx);
  EXPECT_NEAR(ink.min_x, 10, kPx);
  EXPECT_NEAR(ink.max_x, 60, kPx);
  // Solid across the whole width, not just its outline.
  for (double y : {48.3, 49.0, 50.0, 51.7}) EXPECT_EQ(Pixel_At(image, view, 35, y), qRgb(0, 0, 0)) << y;
}

TEST(RenderWidths, ArrowheadTapersFromPointToFullWidth) {
  Drawing d;
  LwPolyline arrow = Polyline({{10, 50}, {30, 50}, {60, 50}});
  // The helper gives all vertices the same widths, so the taper is set on the first vertex alone.
  // Its widths govern the segment that starts there, x 10 to 30; the segment after it keeps width
  // 0.
  arrow.vertices.Set(0, {arrow.vertices[0].p, 0, 1});  // SetWidth(0, 0, 1)
  d.model_space.push_back(arrow);
  const View view;
  const QImage image = Render(d, view);
  // The box is 0.08 wide and pixels are 0.1 apart, so with x on a pixel centre such as 29.55 it
  // holds exactly one column. The count times kPx is then the inked height in drawing units.
  const auto column_height = [&](double x) {
    return Ink_Count(image, view, Box_Of(x - 0.04, 40, x + 0.04, 60)) * kPx;  // one pixel column
  };
  // The width grows by 1 over 20 units: (29.55 - 10) / 20 is about 0.98 here and 0.5 halfway
  // along. At 11.05 it is 0.05, thinner than a pixel, so there just an upper bound is checked.
  EXPECT_NEAR(column_height(29.55), 0.975, 0.2);
  EXPECT_NEAR(column_height(20.05), 0.5, 0.2);
  EXPECT_LT(column_height(11.05), 0.25);
  EXPECT_LT(column_height(45.05), 0.35);  // the plain segment after the head is a thin line
  // Width 0 still has to leave a visible line.
  EXPECT_GT(column_height(45.05), 0);
}

// The first bar ends at x = 50 and the second starts at y = 10, so without a join the outer corner
// square stays white. The sample (51.5, 8.5) lies beyond a bevel, which would run from (50, 8) to
// (52, 10), and 2.12 from the vertex, beyond a round join of radius 2. Only a mitre reaches it.
TEST(RenderWidths, WideCornerIsMitredWithoutNotch) {
  Drawing d;
  d.model_space.push_back(Polyline({{10, 10}, {50, 10}, {50, 50}}, 4, 4));
  const View view;
  const QImage image = Render(d, view);
  // The outer corner square (50..52, 8..10) is filled as a CAD program fills it.
  EXPECT_EQ(Pixel_At(image, view, 51.5, 8.5), qRgb(0, 0, 0));
  // This point belongs to both bars, so a fill rule that cancels double coverage would leave it
  // white.
  EXPECT_EQ(Pixel_At(image, view, 49, 11), qRgb(0, 0, 0)) << "where the two segments overlap";
  // The outer edge is at x = 52; ink further right would mean that the mitre overshoots.
  EXPECT_EQ(Ink_Count(image, view, Box_Of(52.3, 0, 100, 100)), 0);
}

TEST(RenderLinetypes, DashedLineHasGapsScaledByLinetypeScale) {
  Drawing d;
  d.linetypes.push_back({"DASHED", "", {5, -5}});
  // Draws one entity alone and counts the changes from ink to white along y = 50. The blank before
  // the first ink is no gap, since was_ink starts false. The drawing is captured by reference and
  // copied on each call, so layers and blocks added further down are seen by the later calls.
  const auto gaps_along = [&](const Entity& entity) {
    Drawing copy = d;
    copy.model_space = {entity};
    const View view;
    const QImage image = Render(copy, view);
    int gaps = 0;
    bool was_ink = false;
    for (double x = 5; x < 95; x += 0.1) {
      const bool ink = testing::Is_Ink(Pixel_At(image, view, x, 50));
      if (was_ink && !ink) ++gaps;
      was_ink = ink;
    }
    return gaps;
  };
  Line line;
  line.start = {5, 50};
  line.end = {95, 50};
  EXPECT_EQ(gaps_along(line), 0);
  line.props.linetype = "dashed";  // names ignore case
  // The pattern repeats every 10 units from x = 5, so gaps open at 10, 20, up to 90: nine. At
  // scale 2 the period is 20 and they open at 15, 35, 55 and 75; the last dash, 85 to 95, runs to
  // the end of the line.
  EXPECT_EQ(gaps_along(line), 9);
  line.props.linetype_scale = 2;
  EXPECT_EQ(gaps_along(line), 4);
  // By layer: the layer's linetype.
  d.layers.push_back({"hidden", 7, "DASHED"});
  // Clears both the linetype and the scale of 2, so that the layer alone decides the pattern.
  line.props = {};
  line.props.layer = "hidden";
  EXPECT_EQ(gaps_along(line), 9);
  // The pattern runs on across the vertices of a polyline.
  LwPolyline bent = Polyline({{5, 50}, {50, 50}, {95, 50}});
  bent.props.linetype = "DASHED";
  EXPECT_EQ(gaps_along(bent), 9);
  // By block: the linetype of the reference.
  Line in_block = line;
  // The copy stays on layer "hidden", which is dashed. Falling back to the layer would therefore
  // give nine gaps where the plain reference below must give none.
  in_block.props.linetype = "ByBlock";
  d.blocks.push_back({"rule", {0, 0}, {in_block}});
  BlockRef ref;
  ref.block_name = "rule";
  EXPECT_EQ(gaps_along(ref), 0);
  ref.props.linetype = "DASHED";
  EXPECT_EQ(gaps_along(ref), 9);
}

TEST(RenderHatch, PatternStaysInsideBoundaryAndLeavesHolesEmpty) {
  Drawing d;
  d.model_space.push_back(
      testing::Line_Hatch({testing::Square(20, 20, 80, 80), testing::Square(40, 40, 60, 60)}, M_PI / 4, 2));
  const View view;
  const QImage image = Render(d, view);
  // The margin of 0.15 lets antialiasing spill just over the boundary; the hole is narrowed by the
  // same amount in the next check.
  EXPECT_EQ(Ink_Count(image, view, Box_Of(19.85, 19.85, 80.15, 80.15), true), 0);
  EXPECT_EQ(Ink_Count(image, view, Box_Of(40.15, 40.15, 59.85, 59.85)), 0);
  EXPECT_GT(Ink_Count(image, view, Box_Of(21, 21, 39, 79)), 500);
}

// A colour band sent to the back after its hatch was drawn: the hatch lines show over it.
TEST(RenderHatch, HatchShowsOverTheFillSentBeneathIt) {
  cadhost::Document doc(nullptr, "fills");
  Hatch hatch = testing::Line_Hatch({testing::Square(20, 40, 80, 60)}, 0, 2);
  hatch.props.color = 7;
  doc.Add_Entity(hatch, false);
  LwPolyline band = Polyline({{20, 50}, {80, 50}}, 20, 20);
  band.props.color = 2;
  // The band covers the same area as the hatch, y 40 to 60, and is added after it. Drawn in order
  // of creation it would hide every hatch line.
  doc.Send_To_Back(doc.Add_Entity(band, false));
  doc.Settle_Draw_Order();
  const View view;
  const QImage image = Render(doc.Data(), view);
  int dark = 0, yellow = 0;
  // The samples start at 40.5 and stop short of 60, which leaves out lines lying on the band's
  // edges. The 19.5 units between still hold at least nine lines spaced 2 apart.
  for (double y = 40.5; y < 60; y += 0.1) {
    const QRgb pixel = Pixel_At(image, view, 50, y);
    dark += qRed(pixel) < 128 && qGreen(pixel) < 128;
    yellow += pixel == qRgb(255, 255, 0);
  }
  EXPECT_GE(dark, 9) << "one line every 2 units across the band";
  EXPECT_GT(yellow, 100) << "the band itself";
}

TEST(RenderHatch, ArcBoundaryAndDashesAreFollowed) {
  Drawing d;
  // A half disc: chord along y = 50 from x 20 to 80 closed by a bulge-1 arc above it.
  HatchLoop half{{{80, 50}, {20, 50}}, {0, 1}};
  // The bulge of 1 belongs to the edge from (20, 50) back to (80, 50). A positive bulge turns
  // counterclockwise, so the half circle of radius 30 hangs below the chord, down to y = 20, and
  // the checks look for ink there and for none above 50.
  Hatch hatch = testing::Line_Hatch({half}, 0, 1, {1, -1});
  hatch.pattern_lines[0].base = {0, 0.05};  // lines through pixel centres
  d.model_space.push_back(hatch);
  const View view;
  const QImage image = Render(d, view);
  EXPECT_EQ(Ink_Count(image, view, Box_Of(0, 50.15, 100, 100)), 0);
  EXPECT_GT(Ink_Count(image, view, Box_Of(20, 20, 80, 50)), 2000);
  // Inside the bounding box of the half disc but outside its curve: the nearest corner, (23, 23),
  // is about 38 from the centre.
  EXPECT_EQ(Ink_Count(image, view, Box_Of(21.5, 21.5, 23, 23)), 0) << "outside the arc";
  // Dashes of 1 on, 1 off along the lines: about half of a line is inked.
  const int along = Ink_Count(image, view, Box_Of(30, 45.0, 70, 45.1));
  // The strip holds a single pixel row of 400 pixels, centred on the hatch line at y = 45.05, so
  // equal dashes and gaps ink about 200.
  EXPECT_GT(along, 150);
  EXPECT_LT(along, 260);
}

TEST(RenderHatch, SolidFillCoversTheLoopOnly) {
  Drawing d;
  Hatch h;
  h.pattern_name = "SOLID";
  h.solid = true;
  h.props.color = 5;
  h.loops = {testing::Square(20, 20, 60, 40)};
  d.model_space.push_back(h);
  const View view;
  const QImage image = Render(d, view);
  EXPECT_EQ(Pixel_At(image, view, 40, 30), qRgb(0, 0, 255));
  // Blue counts as ink because Is_Ink averages the channels: 255 / 3 = 85 is below its limit of
  // 192.
  EXPECT_EQ(Ink_Count(image, view, Box_Of(19.95, 19.95, 60.05, 40.05), true), 0);
}

TEST(RenderHatch, StopsGeneratingPastMaxHatch) {
  Drawing d;
  d.model_space.push_back(testing::Line_Hatch({testing::Square(10, 10, 90, 90)}, 0, 1));
  const View view;
  const int full = Ink_Count(Render(d, view), view, Box_Of(0, 0, 100, 100));
  d.environment["MaxHatch"] = "10";
  const int limited = Ink_Count(Render(d, view), view, Box_Of(0, 0, 100, 100));
  EXPECT_GT(full, 7 * limited);
  EXPECT_GT(limited, 0);

  // Pixels give just a ratio, so the generator is also called directly for the exact count and the
  // stopped flag. Ten lines show that the drawing's MaxHatch wins over the 1e7 passed in.
  HatchOutput out;
  HatchLimits limits;
  limits.max_lines = Max_Hatch_Lines(d, 1e7);
  std::vector<std::vector<QPointF>> loops{{{10, 10}, {90, 10}, {90, 90}, {10, 90}}};
  Generate_Hatch_Lines(loops, std::get<Hatch>(d.model_space[0]).pattern_lines, limits, out);
  EXPECT_EQ(out.lines.size(), 10u);
  EXPECT_TRUE(out.stopped);
}

TEST(RenderHatch, TinyScaleOverHugeAreaStaysBounded) {
  // Ten million pattern lines a hundredth of a unit apart: thinned to what the device shows.
  Drawing d;
  d.model_space.push_back(
      testing::Line_Hatch({testing::Square(0, 0, 100000, 100000)}, 0.3, 0.01, {0.002, -0.003}));
  View view;
  view.width = view.height = 100000;
  // The image is 200 pixels square and one pixel spans 500 units, or 50,000 pattern lines. No time
  // is asserted: generating every dash would show as a test that runs on or exhausts memory.
  view.px_per_unit = 0.002;
  const QImage image = Render(d, view);
  EXPECT_GT(Ink_Count(image, view, Box_Of(0, 0, 100000, 100000)), 0);
}

TEST(RenderColors, ByLayerByBlockAndColourSeven) {
  Drawing d;
  d.layers.push_back({"red", 1, "Continuous"});
  // A negative colour number marks a layer as switched off; freezing is a separate flag, so each
  // gets its own bar.
  d.layers.push_back({"off", -3, "Continuous"});
  d.layers.push_back({"frozen", 3, "Continuous", Layer::kFrozen});
  BlockDef block{"mark", {0, 0}, {}};
  LwPolyline by_block = Polyline({{0, 0}, {10, 0}}, 2, 2);
  by_block.props.color = kColorByBlock;
  block.entities.push_back(by_block);
  LwPolyline on_zero = Polyline({{0, 5}, {10, 5}}, 2, 2);  // layer 0 inside a block takes the insert's layer
  block.entities.push_back(on_zero);
  d.blocks.push_back(block);

  LwPolyline on_layer = Polyline({{10, 80}, {40, 80}}, 2, 2);
  on_layer.props.layer = "red";
  d.model_space.push_back(on_layer);
  LwPolyline hidden = Polyline({{10, 70}, {40, 70}}, 2, 2);
  hidden.props.layer = "off";
  d.model_space.push_back(hidden);
  LwPolyline frozen = Polyline({{10, 65}, {40, 65}}, 2, 2);
  frozen.props.layer = "frozen";
  d.model_space.push_back(frozen);
  d.model_space.push_back(Polyline({{10, 60}, {40, 60}}, 2, 2));
  BlockRef ref;
  // Differs in case from the block's name "mark", so the lookup must ignore case.
  ref.block_name = "MARK";
  ref.insertion = {10, 20};
  ref.props.color = 3;
  ref.props.layer = "red";
  d.model_space.push_back(ref);

  const View view;
  const QImage image = Render(d, view);
  EXPECT_EQ(Pixel_At(image, view, 25, 80), qRgb(255, 0, 0));
  EXPECT_EQ(Pixel_At(image, view, 25, 70), qRgb(255, 255, 255)) << "layer switched off";
  EXPECT_EQ(Pixel_At(image, view, 25, 65), qRgb(255, 255, 255)) << "layer frozen";
  EXPECT_EQ(Pixel_At(image, view, 25, 60), qRgb(0, 0, 0));
  // The two bars of the block part ways here: the ByBlock one takes the reference's own colour 3,
  // while the one on layer 0 takes the colour of the reference's layer, red, and not the 3.
  EXPECT_EQ(Pixel_At(image, view, 15, 20), qRgb(0, 255, 0));
  EXPECT_EQ(Pixel_At(image, view, 15, 25), qRgb(255, 0, 0));

  // Colour 7 follows the background: the bar that was black on white must turn white on black.
  RenderOptions dark;
  dark.dark_background = true;
  EXPECT_EQ(Pixel_At(Render(d, view, dark), view, 25, 60), qRgb(255, 255, 255));
}

TEST(RenderBlocks, InsertScalesRotatesAndNests) {
  Drawing d;
  // The base point (5, 0) is subtracted before anything else. The bar's far end (15, 0) becomes
  // (10, 0), turns to (0, 10) in "outer", is scaled to (0, 30) and lands on (50, 50).
  d.blocks.push_back({"bar", {5, 0}, {Polyline({{5, 0}, {15, 0}}, 1, 1)}});
  BlockRef inner;
  inner.block_name = "bar";
  inner.insertion = {0, 0};
  inner.rotation = M_PI / 2;
  d.blocks.push_back({"outer", {0, 0}, {inner}});
  BlockRef ref;
  ref.block_name = "outer";
  ref.insertion = {50, 20};
  ref.x_scale = ref.y_scale = 3;
  d.model_space.push_back(ref);
  const View view;
  const Box ink = Ink_Box(Render(d, view), view);
  // The bar runs 30 units up from the insertion point and is 3 wide.
  EXPECT_NEAR(ink.min_y, 20, kPx);
  EXPECT_NEAR(ink.max_y, 50, kPx);
  EXPECT_NEAR(ink.min_x, 48.5, kPx);
  EXPECT_NEAR(ink.max_x, 51.5, kPx);

  // Extents come from the geometry and not from pixels, hence the tight tolerance. They include
  // half the line width: 50 - 1.5 = 48.5.
  const Extents e = Drawing_Extents(d);
  ASSERT_TRUE(e.valid);
  EXPECT_NEAR(e.min_x, 48.5, 1e-6);
  EXPECT_NEAR(e.max_y, 50, 1e-6);
}

// Drawing and measuring both walk the block tree, so both must break the cycle. Endless recursion
// would end in a crash or a hang, not in a failed expectation.
TEST(RenderBlocks, CyclicBlocksEndAndStillDrawOnce) {
  Drawing d;
  BlockRef self;
  self.block_name = "loop";
  self.insertion = {1, 1};
  d.blocks.push_back({"loop", {0, 0}, {Polyline({{0, 0}, {10, 0}}, 1, 1), self}});
  BlockRef ref;
  ref.block_name = "loop";
  ref.insertion = {20, 20};
  d.model_space.push_back(ref);
  const View view;
  const QImage image = Render(d, view);
  EXPECT_GT(Ink_Count(image, view, Box_Of(20, 19, 30, 21)), 0);
  EXPECT_TRUE(Drawing_Extents(d).valid);
}

TEST(RenderOther, LinesCirclesArcsSolidsAndUnknownEntities) {
  Drawing d;
  Circle circle;
  circle.center = {50, 50};
  circle.radius = 20;
  d.model_space.push_back(circle);
  Arc arc;
  arc.center = {50, 50};
  arc.radius = 10;
  arc.start_angle = 0;
  arc.end_angle = M_PI / 2;
  d.model_space.push_back(arc);
  Solid solid;
  // The third and fourth corners are swapped against a walk around the square, as a DXF solid
  // stores them. Joined in stored order, the outline would cross itself at (85, 85).
  solid.corners[0] = {80, 80};
  solid.corners[1] = {90, 80};
  solid.corners[2] = {80, 90};
  solid.corners[3] = {90, 90};
  d.model_space.push_back(solid);
  d.model_space.push_back(UnknownEntity{{}, "MTEXT"});
  const View view;
  const QImage image = Render(d, view);
  EXPECT_GT(Ink_Count(image, view, Box_Of(69.7, 49, 70.3, 51)), 0);
  EXPECT_GT(Ink_Count(image, view, Box_Of(56.5, 56.5, 57.5, 57.5)), 0) << "arc at 45 degrees";
  EXPECT_EQ(Ink_Count(image, view, Box_Of(42.5, 42.5, 43.5, 43.5)), 0) << "no arc at 225 degrees";
  EXPECT_EQ(Pixel_At(image, view, 85, 85), qRgb(0, 0, 0)) << "solid filled in its bow-tie order";
}

// A DXF arc may start at 1e20 degrees: it is measured and drawn, not turned round for ever.
TEST(RenderOther, ArcWithAHugeStartAngleEnds) {
  Drawing d;
  Arc arc;
  arc.center = {50, 50};
  arc.radius = 10;
  // About 1.7e18 radians, where neighbouring doubles are 256 apart. Subtracting 2π leaves such a
  // value unchanged, so a loop that does so until the angle is small would never end.
  arc.start_angle = 1e20 * M_PI / 180;
  arc.end_angle = 0;
  d.model_space.push_back(arc);
  const Extents e = Drawing_Extents(d);
  ASSERT_TRUE(e.valid);
  // The start angle has no meaningful direction at this size, so the extents are held just to the
  // box of the full circle, 40 to 60.
  EXPECT_GE(e.min_x, 40 - 1e-6);
  EXPECT_LE(e.max_x, 60 + 1e-6);
  const View view;
  // The image is not examined; returning at all is what is tested.
  Render(d, view);
}

}  // namespace
}  // namespace vever::render

namespace vever::render {
namespace {

TEST(RenderCacheTest, KeepsBoxesUntilResetOrReallocated) {
  using namespace cadhost;
  Drawing d;
  d.model_space.reserve(4);
  d.model_space.push_back(testing::Polyline({{10, 50}, {40, 50}}, 2, 2));
  RenderCache cache;
  EXPECT_NEAR(Drawing_Extents(d, cache).min_x, 10, 1e-9);
  // Edits the entity in place, so the list keeps its storage and the cache has nothing to notice.
  // Such a change needs the Reset below, or the old box with min_x 10 could be returned.
  std::get<LwPolyline>(d.model_space[0]).vertices = {{{70, 50}, 2, 2, 0}, {{90, 50}, 2, 2, 0}};
  cache.Reset();
  EXPECT_NEAR(Drawing_Extents(d, cache).min_x, 70, 1e-9);
  // A reallocated entity list is noticed without a reset.
  d.model_space.clear();
  // Clearing keeps the capacity, and the next entity would then land in the same storage. Giving
  // the capacity up makes push_back allocate again, which is the change the cache has to detect.
  d.model_space.shrink_to_fit();
  d.model_space.push_back(testing::Polyline({{20, 50}, {40, 50}}, 2, 2));
  EXPECT_NEAR(Drawing_Extents(d, cache).min_x, 20, 1e-9);

  // Culling by the cached boxes: an entity right of the view is skipped, one inside drawn.
  testing::View left_half;
  left_half.width = 50;
  // 50 by 100 units at 10 pixels per unit. The fixture's Render takes no cache, so the image and
  // painter are set up by hand, and the cache just filled by Drawing_Extents is passed on.
  QImage image(500, 1000, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  Render_Drawing(d, painter, left_half.To_Device(), {}, cache);
  // Painting must be finished before the image's pixels are read.
  painter.end();
  EXPECT_GT(testing::Ink_Count(image, left_half, testing::Box_Of(20, 49, 40, 51)), 0);
}

}  // namespace
}  // namespace vever::render
