/*
 * Checks how Collect_Codes goes through the files of the holes in ctx.boreholes.hole_names and
 * gathers their distinct codes. The extension picks the list to fill, codes stand in order of
 * first appearance, and an empty string closes the list. Hole_Color looks up the collected
 * lithology codes, so it depends on an earlier collection, while Lugeon_Class and Lugeon_Label
 * work on a single value.
 */
#include "data/code_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/borehole_set.h"
#include "data_fixture.h"

namespace vever::data {
namespace {

using ::testing::ElementsAre;

class CodeListsTest : public testing::DataTest {
 protected:
  CodeListsTest() {
    Set_Paths();
    ctx.boreholes.hole_names = {"ZK1", "ZK2"};
  }
};

TEST_F(CodeListsTest, LithologyCodesKeepLetterCaseAndShareColours) {
  testing::Write_Gbk(Hole("ZK1", ".-c"), {"2.5,qb01", "6,QB01", "9,qb01", "4.5,", ",qb09"});
  testing::Write_Gbk(Hole("ZK2", ".-C"), {"3,粘土", "8,qb01", "12,qb05"});

  Collect_Codes(ctx, ".-c");

  // The line ",qb09" has no depth and adds no code. Codes differing in case stay separate entries.
  EXPECT_THAT(ctx.boreholes.litho_codes, ElementsAre("qb01", "QB01", "粘土", "qb05", ""));
  struct Case {
    const char* code;
    int color;
  } cases[] = {{"qb01", 1}, {"QB01", 1}, {"Qb01", 1}, {"粘土", 3}, {"qb05", 4}, {"qb07", 0}};
  // The colour is the 1-based place of the first entry that matches when case is ignored: "QB01"
  // stands second but gets 1 from "qb01", and 粘土 in third place gets 3. An unlisted code gives 0.
  for (const auto& c : cases) EXPECT_EQ(Hole_Color(ctx, c.code), c.color) << c.code;
  EXPECT_TRUE(ui.Events().empty());
}

TEST_F(CodeListsTest, StratumAndWeatheringCodesInOrderOfFirstAppearance) {
  // Only the first comma separates, so the last line has the code "T2,b".
  testing::Write_Gbk(Hole("ZK1", ".-b"), {"2,Q4", "5,", "9,T2,b"});
  testing::Write_Gbk(Hole("ZK2", ".-b"), {"1,Q3", "4,Q4"});
  // Unlike in the lithology file, a line without a depth still adds its code here.
  testing::Write_Gbk(Hole("ZK2", ".-g"), {"3,f", "12,4", ",2"});

  for (const char* ext : {".-b", ".-g", ".-m"}) Collect_Codes(ctx, ext);

  EXPECT_THAT(ctx.boreholes.b_codes, ElementsAre("Q4", "T2,b", "Q3", ""));
  EXPECT_THAT(ctx.boreholes.weather_codes, ElementsAre("f", "4", "2", ""));
  EXPECT_THAT(ctx.boreholes.lugeon_classes, ElementsAre(""));
  EXPECT_THAT(ctx.boreholes.lugeon_labels, ElementsAre(""));
}

TEST_F(CodeListsTest, ListsAreRebuiltByEveryCollection) {
  testing::Write_Gbk(Hole("ZK1", ".-c"), {"2,qb01"});
  Collect_Codes(ctx, ".-c");
  std::filesystem::remove(Hole("ZK1", ".-c"));

  Collect_Codes(ctx, ".-c");

  EXPECT_THAT(ctx.boreholes.litho_codes, ElementsAre(""));
  EXPECT_EQ(Hole_Color(ctx, "qb01"), 0);
}

// An upper bound belongs to its class: 10 is class 3 and 100 is class 4. Text after the number is
// ignored, and text without a number counts as 0, hence class 1.
TEST_F(CodeListsTest, LugeonClassAndLabel) {
  struct Case {
    const char* value;
    int lugeon_class;
    const char* label;
  } cases[] = {
      {"0.1", 1, "q≤0.1Lu"},     {"0", 1, "q≤0.1Lu"},         {"abc", 1, "q≤0.1Lu"},
      {"", 1, "q≤0.1Lu"},        {"0.11", 2, "0.1Lu＜q≤1Lu"}, {"1", 2, "0.1Lu＜q≤1Lu"},
      {"5Lu", 3, "1Lu＜q≤10Lu"}, {"10", 3, "1Lu＜q≤10Lu"},    {"100", 4, "10Lu＜q≤100Lu"},
      {"100.01", 5, "q>100Lu"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Lugeon_Class(c.value), c.lugeon_class) << c.value;
    EXPECT_EQ(Lugeon_Label(c.value), c.label) << c.value;
  }
}

TEST_F(CodeListsTest, LugeonClassesInOrderOfFirstAppearance) {
  // Three lines make a record and the third is the value: 5 gives class 3, then 0.05 gives class
  // 1.
  testing::Write_Gbk(Hole("ZK1", ".-m"), {"0", "5", "5", "5", "10", "0.05"});
  testing::Write_Gbk(Hole("ZK2", ".-m"), {"10", "15", "7", "15", "20", "0.06"});

  Collect_Codes(ctx, ".-m");

  EXPECT_THAT(ctx.boreholes.lugeon_classes, ElementsAre("3", "1", ""));
  EXPECT_THAT(ctx.boreholes.lugeon_labels, ElementsAre("1Lu＜q≤10Lu", "q≤0.1Lu", ""));
  EXPECT_TRUE(ui.Events().empty());
}

TEST_F(CodeListsTest, PartialLugeonRecordsAreReportedOncePerCollection) {
  ctx.boreholes.hole_names = {"ZK1", "ZK2", "ZK3"};
  // One whole record and one line over; ZK2 has two lines over. Two faulty files still give a
  // single message.
  testing::Write_Gbk(Hole("ZK1", ".-m"), {"0", "5", "200", "5"});
  testing::Write_Gbk(Hole("ZK2", ".-m"), {"", "", "0.5", "5", "6"});
  testing::Write_Gbk(Hole("ZK3", ".-m"), {"1", "2", "0.5"});

  Collect_Codes(ctx, ".-m");

  EXPECT_THAT(ui.Messages(), ElementsAre(kHoleDataError));
  // Whole records count, even one whose depths are empty.
  EXPECT_THAT(ctx.boreholes.lugeon_classes, ElementsAre("5", "2", ""));
  EXPECT_THAT(ctx.boreholes.lugeon_labels, ElementsAre("q>100Lu", "0.1Lu＜q≤1Lu", ""));
}

TEST_F(CodeListsTest, CollectionMessagesDoNotStopTheLoad) {
  ctx.boreholes.hole_names.clear();
  testing::Write_Gbk(Sibling(".-k"), {"ZK1", "0", "", "ZK2", "5", ""});
  std::filesystem::create_directories(Hole("ZK1", ".-c"));  // a folder is no lithology file
  testing::Write_Gbk(Hole("ZK2", ".-c"), {"2,qb02"});
  // Two lines are no whole record, which raises the message while the load goes on to succeed.
  testing::Write_Gbk(Hole("ZK2", ".-m"), {"0", "5"});

  EXPECT_TRUE(Load_Borehole_Set(ctx));

  EXPECT_THAT(ctx.boreholes.litho_codes, ElementsAre("qb02", ""));
  EXPECT_THAT(ui.Messages(), ElementsAre(kHoleDataError));  // for ".-m" only
}

}  // namespace
}  // namespace vever::data
