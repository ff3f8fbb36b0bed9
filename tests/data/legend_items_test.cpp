/*
 * Checks how Scan_Legend_Items walks the holes in list order and fills ctx.hole_legend_items from
 * their sample (.-o), water level (.-l) and penetration test (.-q) files. The first occurrence of
 * an item supplies its label, and a new scan starts from cleared items. Holes are matched to their
 * top elevations by index, so hole_names and hole_top must be set in step before scanning.
 */
#include "data/legend_items.h"

#include <gtest/gtest.h>

#include "data_fixture.h"

namespace vever::data {
namespace {

class LegendItemsTest : public testing::DataTest {
 protected:
  LegendItemsTest() {
    Set_Paths();
    ctx.boreholes.hole_names = {"ZK1", "ZK2", "ZK3"};
    ctx.boreholes.hole_top = {"100", "120.25", "90"};
  }
  const context::HoleLegendItems& items() const { return ctx.hole_legend_items; }
};

TEST_F(LegendItemsTest, SampleKindsAndTheirLabels) {
  struct Case {
    std::string third_line;
    // Pointers to members let a row name the flag and label it expects to be set.
    bool context::HoleLegendItems::*found;
    std::string context::HoleLegendItems::*label;
    std::string expected;
  } cases[] = {
      {"S1,1", &context::HoleLegendItems::yzy_found, &context::HoleLegendItems::yzy_label, "S1,原状样"},
      {"S2,2", &context::HoleLegendItems::rdy_found, &context::HoleLegendItems::rdy_label, "S2,扰动样"},
      {"12,a", &context::HoleLegendItems::qya_found, &context::HoleLegendItems::qya_label, "12,取样及编号"},
      {"13,B", &context::HoleLegendItems::qyb_found, &context::HoleLegendItems::qyb_label, "13,取样及编号"},
      {"水样1,d", &context::HoleLegendItems::qyd_found, &context::HoleLegendItems::qyd_label,
       "水样1,取水样及编号"},
      {"15,E", &context::HoleLegendItems::qye_found, &context::HoleLegendItems::qye_label, "15,取样及编号"},
  };
  for (const auto& c : cases) {
    // The third line holds the sample's name and its kind, and letter kinds match in either case.
    // The label joins the name with a text for the kind.
    testing::Write_Gbk(Hole("ZK1", ".-o"), {"5.0", "5.2", c.third_line});
    Scan_Legend_Items(ctx);
    context::HoleLegendItems expected;
    expected.*c.found = true;
    expected.*c.label = c.expected;
    // Comparing the whole struct also catches a flag set by mistake or left over from the previous
    // case.
    EXPECT_EQ(items(), expected) << c.third_line;
  }
}

TEST_F(LegendItemsTest, EmptyAndUnknownKindsSetNoFlag) {
  // Three whole records: an empty kind, an unknown letter, and no comma at all.
  testing::Write_Gbk(Hole("ZK1", ".-o"), {"1", "2", "7,", "3", "4", "8,C", "5", "6", "9"});

  Scan_Legend_Items(ctx);

  EXPECT_EQ(items(), context::HoleLegendItems{});
}

TEST_F(LegendItemsTest, FirstOccurrenceGivesTheLabel) {
  testing::Write_Gbk(Hole("ZK1", ".-o"), {"1", "2", "S1,1", "3", "4", "S9,1", "5", "6"});
  // S5 comes too late for its kind, but ZK2 is still read because no disturbed sample is known
  // yet, and so S6 is found.
  testing::Write_Gbk(Hole("ZK2", ".-o"), {"1", "2", "S5,1", "3", "4", "S6,2"});

  Scan_Legend_Items(ctx);

  EXPECT_EQ(items().yzy_label, "S1,原状样");
  EXPECT_EQ(items().rdy_label, "S6,扰动样");
}

// Once both the undisturbed and the disturbed sample are known, later holes' sample files are
// not read, so their other kinds are not found; the rest of the file that completed the pair is.
TEST_F(LegendItemsTest, OtherKindsAreFoundOnlyUntilBothMainKindsAre) {
  testing::Write_Gbk(Hole("ZK1", ".-o"), {"1", "2", "S1,1", "3", "4", "S2,2", "5", "6", "S3,A"});
  testing::Write_Gbk(Hole("ZK2", ".-o"), {"1", "2", "S4,B"});

  Scan_Legend_Items(ctx);

  EXPECT_TRUE(items().qya_found);
  EXPECT_FALSE(items().qyb_found);

  // Without S2 the first file no longer completes the pair, so ZK2 is read and its S4 is found.
  testing::Write_Gbk(Hole("ZK1", ".-o"), {"1", "2", "S1,1", "5", "6", "S3,A"});
  Scan_Legend_Items(ctx);

  EXPECT_TRUE(items().qyb_found);
  EXPECT_EQ(items().qyb_label, "S4,取样及编号");
  EXPECT_FALSE(items().rdy_found);
}

TEST_F(LegendItemsTest, WaterLevelOfTheFirstHoleThatHasOne) {
  testing::Write_Bytes(Hole("ZK1", ".-l"), "");
  testing::Write_Gbk(Hole("ZK2", ".-l"), {"3.5,2023年5月观测", "9,later line"});
  testing::Write_Gbk(Hole("ZK3", ".-l"), {"1,third"});

  Scan_Legend_Items(ctx);

  EXPECT_TRUE(items().wl_found);
  // The depth is taken from the hole's top: 120.25 - 3.5 = 116.75. ZK1's empty file is passed
  // over, and only the first line of ZK2's file counts.
  EXPECT_EQ(items().wl_elev, "116.75");
  EXPECT_EQ(items().wl_note, "2023年5月观测");
}

TEST_F(LegendItemsTest, StandardPenetrationNeedsAWholeTest) {
  testing::Write_Bytes(Hole("ZK1", ".-q"), "");
  testing::Write_Gbk(Hole("ZK2", ".-q"), {"3.0", "3.3"});
  testing::Write_Gbk(Hole("ZK3", ".-q"), {"3.0", "3.3", "12", "6", "6.3", "20"});

  Scan_Legend_Items(ctx);

  EXPECT_TRUE(items().spt_found);
  // The blow count is the third line of the first whole test. ZK2 has only two lines, so the
  // search goes on to ZK3.
  EXPECT_EQ(items().spt_blows, "12");
}

TEST_F(LegendItemsTest, RescanClearsWhatTheDataNoLongerHas) {
  testing::Write_Gbk(Hole("ZK1", ".-l"), {"2,x"});
  testing::Write_Gbk(Hole("ZK1", ".-q"), {"1", "2", "9"});
  Scan_Legend_Items(ctx);
  // Makes sure there is something to clear before the files are removed.
  ASSERT_TRUE(items().wl_found && items().spt_found);
  std::filesystem::remove(Hole("ZK1", ".-l"));
  std::filesystem::remove(Hole("ZK1", ".-q"));

  Scan_Legend_Items(ctx);

  EXPECT_EQ(items(), context::HoleLegendItems{});
}

}  // namespace
}  // namespace vever::data
