// Lugeon values, permeability coefficients, core recovery and RQD.
#include <gtest/gtest.h>

#include "borehole/core_rqd.h"
#include "borehole/lugeon_permeability.h"
#include "borehole_fixture.h"

namespace vever::borehole::testing {
namespace {

using cadhost::Point;

// One hole 40 deep, so strips run from y = 100 down to y = 60.
class StripItems : public BoreholeFixture {
 protected:
  void SetUp() override {
    BoreholeFixture::SetUp();
    HoleData hole;
    hole.depth = 40;
    Set_Holes({hole});  // X 100, y(d) = 100 - d, bottom at 60
  }

  // The ranges 10-15 (shorter than its text) and 15-40.
  void Write_Tests(const std::string& extension, const std::string& first, const std::string& second) {
    // Two records of three lines each: upper depth, lower depth, value.
    Write_Hole_File("ZK1", extension, {"10", "15", first, "15", "40", second});
  }
};

// Checks a text that reads upwards. The rotation is the literal 1.57, and the comparison is tight
// enough that a more exact half pi would fail.
void Expect_Upright(const cadhost::Text& t, const std::string& text, Point at, double height) {
  EXPECT_EQ(t.text, text);
  EXPECT_TRUE(Near(t.alignment_point, at))
      << t.text << " at " << t.alignment_point.x << "," << t.alignment_point.y;
  EXPECT_EQ(t.halign, cadhost::HAlign::Middle);
  EXPECT_DOUBLE_EQ(t.rotation, 1.57);
  EXPECT_DOUBLE_EQ(t.width_factor, 0.65);
  EXPECT_DOUBLE_EQ(t.height, height);
}

TEST_F(StripItems, LugeonComplexLayoutAlternatesColumnsAndHoldsShortArrows) {
  Write_Tests(".-m", "3.2", "0.8");
  Draw_Lugeon(ctx, 0, 0, 0, true);
  const auto& ms = Doc().model_space;
  // One strip outline, then six entities per record in a fixed order: two limits, two arrows, the
  // range text, the value text. That makes 1 + 2 * 6 = 13, and the indexes below depend on this
  // order.
  ASSERT_EQ(ms.size(), 13u);
  EXPECT_EQ(Points(std::get<cadhost::LwPolyline>(ms[0])),
            (std::vector<Point>{{100, 100}, {110, 100}, {110, 60}, {100, 60}}));
  EXPECT_EQ(Points(std::get<cadhost::LwPolyline>(ms[1])), (std::vector<Point>{{100, 90}, {110, 90}}));
  EXPECT_EQ(Points(std::get<cadhost::LwPolyline>(ms[2])), (std::vector<Point>{{100, 85}, {110, 85}}));

  struct ArrowCase {
    std::size_t index;
    std::vector<Point> points;
  };
  // Points run from the tip at the limit to the base of the head, 1.5 further in, and then to the
  // end of the shaft. In 10-15 half the interval is 2.5, less than 6.6, so the shaft has no length
  // and its end stays on the base. In 15-40 the middle is y = 72.5, so the shafts end at 79.1 and
  // 65.9.
  const ArrowCase arrows[] = {
      // 10-15: its text (11 characters, 6.6 each way) is longer than the interval: heads only.
      {3, {{104, 90}, {104, 88.5}, {104, 88.5}}},
      {4, {{104, 85}, {104, 86.5}, {104, 86.5}}},
      // 15-40: the second record swaps columns; shafts run to the ends of the text.
      {9, {{107, 85}, {107, 83.5}, {107, 72.5 + 6.6}}},
      {10, {{107, 60}, {107, 61.5}, {107, 72.5 - 6.6}}},
  };
  for (const ArrowCase& a : arrows) {
    SCOPED_TRACE(a.index);
    const auto& arrow = std::get<cadhost::LwPolyline>(ms[a.index]);
    const auto p = Points(arrow);
    ASSERT_EQ(p.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(Near(p[k], a.points[k])) << k;
    // The first segment widens from 0 to 1 and forms the head; the second has no width and forms
    // the shaft.
    EXPECT_DOUBLE_EQ(arrow.vertices[0].start_width, 0);
    EXPECT_DOUBLE_EQ(arrow.vertices[0].end_width, 1);
    EXPECT_DOUBLE_EQ(arrow.vertices[1].end_width, 0);
  }
  Expect_Upright(std::get<cadhost::Text>(ms[5]), "10.00-15.00", {104, 87.5}, 1.6);
  Expect_Upright(std::get<cadhost::Text>(ms[6]), "3.2", {107, 87.5}, 1.6);
  Expect_Upright(std::get<cadhost::Text>(ms[11]), "15.00-40.00", {107, 72.5}, 1.6);
  Expect_Upright(std::get<cadhost::Text>(ms[12]), "0.8", {104, 72.5}, 1.6);
}

// Without the complex layout the value is centred in the strip at x = 105 and lies flat, with no
// range text beside it.
TEST_F(StripItems, LugeonSimpleLayoutIsTheValueAlone) {
  Write_Tests(".-m", "3.2", "0.8");
  Draw_Lugeon(ctx, 0, 0, 0, false);
  ASSERT_EQ(Polylines().size(), 5u) << "strip and two limits per record, no arrows";
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "3.2");
  EXPECT_TRUE(Near(texts[0].alignment_point, {105, 87.5}));
  EXPECT_EQ(texts[0].halign, cadhost::HAlign::Middle);
  EXPECT_DOUBLE_EQ(texts[0].rotation, 0);
  EXPECT_DOUBLE_EQ(texts[0].width_factor, 0.65);
}

TEST_F(StripItems, PermeabilityWritesMantissaAndRaisedExponent) {
  Write_Tests(".-n", "2.5e-5", "0.0003");
  Draw_Permeability(ctx, 0, 0, 0);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 5u) << "two ranges, two mantissas, one exponent";
  Expect_Upright(texts[1], "2.5×10", {107, 87.5}, 1.6);
  // The exponent is smaller and moved 0.5 left, which is up for a text turned this way. It sits
  // 0.55 * 6 = 3.3 along the text from the middle of the mantissa; "2.5×10" has six characters,
  // although UTF-8 stores it in seven bytes.
  Expect_Upright(texts[2], "-5", {106.5, 87.5 + 0.55 * 6}, 1.2);
  Expect_Upright(texts[3], "15.00-40.00", {107, 72.5}, 1.6);
  Expect_Upright(texts[4], "0.0003×10", {104, 72.5}, 1.6);
}

TEST_F(StripItems, TestFilesDropPartialAndDepthlessRecords) {
  // Read in threes: the first record has no upper depth, the second is whole, and the third ends
  // before its value. Only 20-25 with value 4 is drawn.
  Write_Hole_File("ZK1", ".-m", {"", "15", "9", "20", "25", "4", "30", "31"});
  Draw_Lugeon(ctx, 0, 0, 0, false);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "4");
  EXPECT_TRUE(Doc().model_space.size() == 4u) << "strip, two limits, one value";
}

// One input file with the bars and labels expected from it. The flag chooses core recovery (.-e)
// or RQD (.-f).
struct CoreCase {
  const char* name;
  bool core;
  std::vector<std::string> lines;
  // How far left of the hole the strip is moved; 5 is one strip width, which leaves room for the
  // other strip.
  double offset;
  std::vector<std::string> labels;
  std::vector<double> bars;  // bar lengths
  // The label sits in the wider of the bar and the empty rest of the strip, and 1 below the middle
  // of the run. At 30 percent the bar ends at x = 98.5, so the label goes midway between 95 and
  // 98.5, at 96.75; at 50 percent it stays in the bar.
  std::vector<Point> label_at;
};

TEST_F(StripItems, CoreRecoveryAndRqdBars) {
  // A first line of two Ts, in either case, means the values are core lengths: 1.8 over the run
  // 0-2 gives 90 percent, and 2.4 over 2-5 gives 80. Otherwise the values are percentages and the
  // first line gives the starting depth. A full bar is 5 wide, so 90 percent is 4.5.
  const CoreCase cases[] = {
      {"lengths mode",
       true,
       {"T,t", "2,1.8", "5,2.4"},
       0,
       {"90.0", "80.0"},
       {4.5, 4},
       {{97.75, 98}, {98, 95.5}}},
      {"percentages", false, {"0,0", "4,30"}, 0, {"30.0"}, {1.5}, {{96.75, 97}}},
      {"beside core recovery", false, {"0,0", "4,30"}, 5, {"30.0"}, {1.5}, {{91.75, 97}}},
      // A run of no length and a length that is no number keep their value as written.
      {"lengths mode, unconvertible",
       true,
       {"T,T", "2,1.8", "2,50", "3,abc"},
       0,
       {"90.0", "50.0", "0.0"},
       {4.5, 2.5, 0},
       {{97.75, 98}, {98.75, 97}, {97.5, 96.5}}},
  };
  for (const CoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    Doc().model_space.clear();
    Write_Hole_File("ZK1", c.core ? ".-e" : ".-f", c.lines);
    Draw_Core_RQD(ctx, 0, 0, 0, c.core, c.offset);
    const double xr = 100 - c.offset;
    const auto lines = Polylines();
    const auto hatches = Hatches();
    const auto texts = Texts();
    // The outline comes first, then one bar per run; even a value of 0 leaves a bar of no length,
    // which keeps the bar and label indexes in step.
    ASSERT_EQ(lines.size(), 1 + c.bars.size());
    ASSERT_EQ(texts.size(), c.labels.size());
    EXPECT_EQ(Points(lines[0]), (std::vector<Point>{{xr, 100}, {xr - 5, 100}, {xr - 5, 60}, {xr, 60}}));
    for (std::size_t k = 0; k < c.bars.size(); ++k) {
      SCOPED_TRACE(k);
      const auto bar = Points(lines[1 + k]);
      ASSERT_EQ(bar.size(), 5u);
      // Bars grow leftwards from the right edge of the strip, so the first point has the larger x.
      EXPECT_NEAR(bar[0].x - bar[1].x, c.bars[k], 1e-9);
      EXPECT_EQ(lines[1 + k].props.layer, "zk");
      EXPECT_EQ(texts[k].text, c.labels[k]);
      EXPECT_TRUE(Near(texts[k].alignment_point, c.label_at[k]))
          << texts[k].alignment_point.x << "," << texts[k].alignment_point.y;
      EXPECT_EQ(texts[k].halign, cadhost::HAlign::Center);
      EXPECT_DOUBLE_EQ(texts[k].width_factor, 0.8);
      EXPECT_DOUBLE_EQ(texts[k].height, 1.5);
    }
    for (const auto& hatch : hatches) {
      EXPECT_EQ(hatch.pattern_name, "qb01");
      EXPECT_EQ(hatch.props.layer, "zk");
      EXPECT_EQ(hatch.props.color, cadhost::kColorByLayer);
    }
  }
}

}  // namespace
}  // namespace vever::borehole::testing
