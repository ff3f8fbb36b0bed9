// Samples, standard penetration tests and the stable water level.
#include <gtest/gtest.h>

#include "borehole/samples_spt.h"
#include "borehole/water_level.h"
#include "borehole_fixture.h"

namespace vever::borehole::testing {
namespace {

using cadhost::Point;

// Places one default hole whose mouth is drawn at (100, 100), so a depth d lands at y = 100 - d in
// each expectation below.
class PointItems : public BoreholeFixture {
 protected:
  void SetUp() override {
    BoreholeFixture::SetUp();
    Set_Holes({HoleData{}});  // X 100, y(d) = 100 - d
  }
};

// An empty kind and "1" both give the A block and "2" gives B; other letters pass into the file
// name with their case kept, so "a" asks for QYa2.dwg and not QYA2.dwg.
TEST(SampleBlocks, KindIsTakenAsWritten) {
  const struct {
    const char* kind;
    const char* file;
  } cases[] = {{"", "QYA2.dwg"},  {"1", "QYA2.dwg"}, {"2", "QYB2.dwg"}, {"A", "QYA2.dwg"},
               {"D", "QYD2.dwg"}, {"a", "QYa2.dwg"}, {"E", "QYE2.dwg"}};
  for (const auto& c : cases) EXPECT_EQ(Sample_Block_File(c.kind), c.file) << "kind " << c.kind;
}

// A record is three lines: top, bottom, then name and kind. The symbol goes at the mean depth: 8
// and 9 give 8.5, so y = 91.5. Records are drawn in file order, not by depth.
TEST_F(PointItems, SamplesStandAtTheMiddleOfTheirInterval) {
  // Block names ignore case in a drawing, so QYa2 comes first to show the file asked for.
  Write_Hole_File("ZK1", ".-o", {"8", "9", "S4,a", "5.0", "5.2", "S3,", "10", "11"});
  Draw_Samples(ctx, 0, 0, 0);
  const auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 2u) << "the trailing two-line record is not drawn";
  EXPECT_EQ(blocks[0].block_name, "QYa2");
  EXPECT_TRUE(Near(blocks[0].insertion, {100, 91.5}));
  EXPECT_DOUBLE_EQ(blocks[0].x_scale, 1);
  EXPECT_DOUBLE_EQ(blocks[0].rotation, 0);
  EXPECT_TRUE(Near(blocks[1].insertion, {100, 100 - 5.1}));
  EXPECT_TRUE(ctx.diagnostics.empty());
}

// Kind Z asks for QYZ2.dwg, which fails with a diagnostic naming that file; the loop must go on so
// that S2 still gets its block.
TEST_F(PointItems, MissingSampleBlockLosesOnlyThatSymbol) {
  Write_Hole_File("ZK1", ".-o", {"1", "2", "S1,Z", "3", "4", "S2,2"});
  Draw_Samples(ctx, 0, 0, 0);
  const auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].block_name, "QYB2");
  ASSERT_FALSE(ctx.diagnostics.empty());
  EXPECT_NE(ctx.diagnostics[0].file.find("QYZ2.dwg"), std::string::npos);
}

TEST_F(PointItems, PenetrationCountStandsRightAlignedLeftOfItsSymbol) {
  Write_Hole_File("ZK1", ".-q", {"3.0", "3.3", "12", "7", "7.3"});
  Draw_SPT(ctx, 0, 0, 0);
  const auto blocks = Blocks();
  const auto texts = Texts();
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(texts.size(), 1u);
  // The lower depth of the test, 3.3, sets the height, raised by 1: y = 97.7. The last two lines,
  // 7 and 7.3, lack a count and draw nothing.
  const double y = 100 - 3.3 + 1;
  EXPECT_EQ(blocks[0].block_name, "KR_BG_1");
  EXPECT_TRUE(Near(blocks[0].insertion, {96, y}));
  EXPECT_EQ(texts[0].text, "12");
  EXPECT_EQ(texts[0].halign, cadhost::HAlign::Right);
  EXPECT_TRUE(Near(texts[0].alignment_point, {95, y}));
  EXPECT_DOUBLE_EQ(texts[0].height, 3);
  EXPECT_DOUBLE_EQ(texts[0].width_factor, 0.75);
  EXPECT_EQ(texts[0].props.layer, Doc().active_layer) << "the session makes no layer BG";

  // Once the layer exists the same call uses it. The model space is emptied first so that index 0
  // is the new text.
  ctx.session.acad_doc->Layers().Add("BG");
  Doc().model_space.clear();
  Draw_SPT(ctx, 0, 0, 0);
  EXPECT_EQ(Texts().at(0).props.layer, "BG");
}

TEST_F(PointItems, WaterLevelSymbolElevationAndNote) {
  Write_Hole_File("ZK1", ".-l", {"2.35,2023-05-01", "9,ignored"});
  Draw_Water_Level(ctx, 0, 0, "ZK1", 0);
  // Only the first line of the file is drawn. The label is the elevation of the water, 100 - 2.35
  // = 97.65, not its depth.
  const double yw = 100 - 2.35;
  const auto lines = Polylines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(Points(lines[0]), (std::vector<Point>{{102, yw}, {114, yw}}));
  // Each stroke starts 0.5 further right and is 1 shorter, so all three are centred on x = 104,
  // under the triangle.
  const double lengths[] = {3, 2, 1};
  for (int k = 0; k < 3; ++k) {
    const auto p = Points(lines[1 + k]);
    EXPECT_TRUE(Near(p[0], {102.5 + 0.5 * k, yw - 0.8 - 0.8 * k}));
    EXPECT_NEAR(p[1].x - p[0].x, lengths[k], 1e-9);
  }
  EXPECT_EQ(Points(lines[4]), (std::vector<Point>{{104, yw}, {104, yw + 2}}));
  // The triangle is a single segment whose width grows from 0 at the water line to 2 at its upper
  // end.
  EXPECT_DOUBLE_EQ(lines[4].vertices[0].start_width, 0);
  EXPECT_DOUBLE_EQ(lines[4].vertices[0].end_width, 2);

  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "97.65");
  EXPECT_EQ(texts[0].halign, cadhost::HAlign::Center);
  EXPECT_TRUE(Near(texts[0].alignment_point, {109, yw + 0.3}));
  EXPECT_DOUBLE_EQ(texts[0].height, 1.5);
  EXPECT_EQ(texts[1].text, "2023-05-01");
  EXPECT_EQ(texts[1].halign, cadhost::HAlign::Left);
  EXPECT_TRUE(Near(texts[1].insertion, {105.5, yw - 2}));
  EXPECT_DOUBLE_EQ(texts[1].width_factor, 0.8);
}

// Covers a blank depth, an empty file and a hole with no file. Nothing is cleared between the
// calls, so the last check speaks for all three.
TEST_F(PointItems, WaterLevelWithoutDepthDrawsNothing) {
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{",note"}, std::vector<std::string>{}}) {
    Write_Hole_File("ZK1", ".-l", lines);
    Draw_Water_Level(ctx, 0, 0, "ZK1", 0);
  }
  Draw_Water_Level(ctx, 0, 0, "NOFILE", 0);
  EXPECT_TRUE(Doc().model_space.empty());
}

}  // namespace
}  // namespace vever::borehole::testing
