#include "data/borehole_set.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data_fixture.h"

namespace vever::data {
namespace {

using ::testing::ElementsAre;

// A header of seven lines: type field, depth, top, then line 5 with the cone scale.
std::vector<std::string> Header(const std::string& first, const std::string& depth = "30,x",
                                const std::string& top = "100", const std::string& fifth = "5,xx") {
  return {first, depth, top, "", fifth, "", ""};
}

class BoreholeSetTest : public testing::DataTest {
 protected:
  BoreholeSetTest() {
    Set_Paths();
    ctx.profile.h_scale = 0.5;
  }
  void Write_Holes(const std::vector<std::string>& lines) { testing::Write_Gbk(Sibling(".-k"), lines); }
};

TEST_F(BoreholeSetTest, HoleListCountsWholeRecords) {
  Write_Holes({"ZK1", "10", "-", "钻孔2", "25.5m", "-", "ZK3"});

  EXPECT_TRUE(Load_Borehole_Set(ctx));

  EXPECT_THAT(ctx.boreholes.hole_names, ElementsAre("ZK1", "钻孔2"));
  EXPECT_THAT(ctx.boreholes.hole_x, ElementsAre("20", "51"));
  EXPECT_TRUE(ui.Events().empty());
}

TEST_F(BoreholeSetTest, HoleListWithoutScaleKeepsMetres) {
  ctx.profile.h_scale = 0;
  Write_Holes({"ZK1", "12.5", ""});

  Read_Hole_List(ctx, Sibling(".-k").string(), 0);

  EXPECT_THAT(ctx.boreholes.hole_x, ElementsAre("12.5"));
}

TEST_F(BoreholeSetTest, CountRecords) {
  testing::Write_Gbk(folder / "six", {"a", "b", "c", "d", "e", "f"});
  testing::Write_Bytes(folder / "unterminated", "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(Count_Records((folder / "six").string(), 3), 2);
  EXPECT_EQ(Count_Records((folder / "six").string(), 4), 1);
  EXPECT_EQ(Count_Records((folder / "unterminated").string(), 2), 2);
  EXPECT_EQ(Count_Records((folder / "missing").string(), 3), 0);
}

TEST_F(BoreholeSetTest, LoadWithoutWholeRecordFailsSilentlyAndKeepsTheOldSet) {
  Write_Holes({"ZK1", "10", "-"});
  testing::Write_Gbk(Hole("ZK1", ".-c"), {"2,qb01"});
  ASSERT_TRUE(Load_Borehole_Set(ctx));
  const auto before = ctx.boreholes;

  for (const std::vector<std::string>& list : {std::vector<std::string>{"ZK9", "1"},
                                                std::vector<std::string>{}}) {
    Write_Holes(list);
    EXPECT_FALSE(Load_Borehole_Set(ctx));
    EXPECT_EQ(ctx.boreholes.hole_names, before.hole_names);
    EXPECT_EQ(ctx.boreholes.litho_codes, before.litho_codes);
  }
  std::filesystem::remove(Sibling(".-k"));
  EXPECT_FALSE(Load_Borehole_Set(ctx));
  EXPECT_EQ(ctx.boreholes.hole_names, before.hole_names);
  EXPECT_TRUE(ui.Events().empty());
}

TEST_F(BoreholeSetTest, HeaderValues) {
  struct Case {
    std::vector<std::string> header;
    std::string type, depth, top, cpt;
  } cases[] = {
      {Header("ZK3,"), "1", "30", "100", "0"},
      {Header("ZK3"), "1", "30", "100", "0"},
      {Header("ZK3,2.7"), "2", "30", "100", "0"},
      {Header("ZK3, 6 ", "35.20,xx", "123.40"), "6", "35.2", "123.4", "5"},
      {Header("ZK3,2", "8", "", "5,xx"), "2", "8", "0", "0"},
  };
  for (const auto& c : cases) {
    Write_Holes({"ZK3", "0", ""});
    testing::Write_Gbk(Hole("ZK3", ".ZK"), c.header);

    EXPECT_TRUE(Load_Borehole_Set(ctx)) << c.header[0];

    const auto& set = ctx.boreholes;
    EXPECT_THAT(set.hole_type, ElementsAre(c.type)) << c.header[0];
    EXPECT_THAT(set.hole_depth, ElementsAre(c.depth)) << c.header[0];
    EXPECT_THAT(set.hole_top, ElementsAre(c.top)) << c.header[0];
    EXPECT_THAT(set.hole_cpt_info, ElementsAre(c.cpt)) << c.header[0];
  }
  EXPECT_TRUE(ui.Events().empty());
}

TEST_F(BoreholeSetTest, FaultyHeadersAreReportedOnceAfterAllHoles) {
  Write_Holes({"ZK1", "0", "", "ZK2", "10", "", "ZK3", "20", "", "ZK4", "30", ""});
  testing::Write_Gbk(Hole("ZK1", ".ZK"), Header("ZK1,abc", "12", "88"));
  auto six_lines = Header("ZK2,6", "40", "90");
  six_lines.pop_back();
  testing::Write_Gbk(Hole("ZK2", ".ZK"), six_lines);
  testing::Write_Gbk(Hole("ZK3", ".ZK"), Header("ZK3,1", "15", "95.5"));
  testing::Write_Gbk(Hole("ZK4", ".-c"), {"3,qb01"});  // ZK4 has no header at all

  EXPECT_FALSE(Load_Borehole_Set(ctx));

  EXPECT_THAT(ui.Messages(), ElementsAre(kHoleHeaderError));
  const auto& set = ctx.boreholes;
  EXPECT_THAT(set.hole_names, ElementsAre("ZK1", "ZK2", "ZK3", "ZK4"));
  EXPECT_THAT(set.hole_type, ElementsAre("", "6", "1", ""));
  EXPECT_THAT(set.hole_depth, ElementsAre("12", "40", "15", ""));
  EXPECT_THAT(set.hole_top, ElementsAre("88", "90", "95.5", ""));
  EXPECT_THAT(set.hole_cpt_info, ElementsAre("0", "5", "0", ""));
  // The load stopped before the code lists.
  EXPECT_TRUE(set.litho_codes.empty());
}

TEST_F(BoreholeSetTest, HoleFilesAreMatchedIgnoringCase) {
  Write_Holes({"ZK1", "0", ""});
  testing::Write_Gbk(folder / "zk" / "zk1.zk", Header("ZK1,2"));
  ctx.zk_dir = Zk_Dir();

  EXPECT_TRUE(Load_Borehole_Set(ctx));

  EXPECT_THAT(ctx.boreholes.hole_type, ElementsAre("2"));
  EXPECT_EQ(Find_Hole_File(ctx, 0, ".ZK"), (folder / "zk" / "zk1.zk").string());
  EXPECT_FALSE(Find_Hole_File(ctx, 0, ".-c").has_value());
  EXPECT_FALSE(Find_Hole_File(ctx, 1, ".ZK").has_value());
}

TEST_F(BoreholeSetTest, TypedBackslashesInTheHoleFolderAreSeparators) {
  std::string typed = Zk_Dir();
  std::replace(typed.begin(), typed.end(), '/', '\\');
  ctx.zk_dir = typed;
  testing::Write_Gbk(Hole("ZK1", ".ZK"), Header("ZK1,2"));

  EXPECT_EQ(Find_Hole_File(ctx, "ZK1", ".ZK").value_or(""), (folder / "zk" / "ZK1.ZK").string());
}

}  // namespace
}  // namespace vever::data
