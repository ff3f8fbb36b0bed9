/*
 * Checks how the hole list (.-k) and each hole's header (.ZK) become the parallel string lists of
 * ctx.boreholes. Parse_Hole_List and Parse_Hole_Header are run on raw bytes in tables. The fixture
 * tests write files into a scratch folder, call Load_Borehole_Set and compare the lists, the
 * findings and the messages shown to the user. Some faults only leave a finding, others make the
 * load return false, with or without a message, and the tests pin down which is which.
 */
#include "data/borehole_set.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/read_cache.h"
#include "data/findings.h"
#include "data/profile_file.h"
#include "data_fixture.h"

namespace vever::data {
namespace {

using ::testing::ElementsAre;
using testing::Line_Codes;
using testing::LineCode;

// A header of seven lines: type field, depth, top, then line 5 with the cone scale.
std::vector<std::string> Header(const std::string& first, const std::string& depth = "30,x",
                                const std::string& top = "100", const std::string& fifth = "5,xx") {
  return {first, depth, top, "", fifth, "", ""};
}

class BoreholeSetTest : public testing::DataTest {
 protected:
  BoreholeSetTest() {
    Set_Paths();
    // Distances are divided by this scale on loading: 10 becomes 10 / 0.5 = 20, which explains the
    // hole_x values expected below.
    ctx.profile.h_scale = 0.5;
  }
  void Write_Holes(const std::vector<std::string>& lines) { testing::Write_Gbk(Sibling(".-k"), lines); }
};

TEST_F(BoreholeSetTest, HoleListCountsWholeRecords) {
  // A hole takes three lines, with the name first and the distance second. Seven lines hold two
  // whole records, so the lone "ZK3" is dropped without failing the load. The "m" after 25.5 is
  // ignored: 25.5 / 0.5 = 51.
  Write_Holes({"ZK1", "10", "-", "钻孔2", "25.5m", "-", "ZK3"});

  EXPECT_TRUE(Load_Borehole_Set(ctx));

  EXPECT_THAT(ctx.boreholes.hole_names, ElementsAre("ZK1", "钻孔2"));
  EXPECT_THAT(ctx.boreholes.hole_x, ElementsAre("20", "51"));
  EXPECT_TRUE(ui.Events().empty());
}

TEST_F(BoreholeSetTest, HoleListWithoutScaleKeepsMetres) {
  // Zero cannot serve as a divisor, so the distance has to come through unchanged.
  ctx.profile.h_scale = 0;
  Write_Holes({"ZK1", "12.5", ""});

  EXPECT_TRUE(Load_Borehole_Set(ctx));

  EXPECT_THAT(ctx.boreholes.hole_x, ElementsAre("12.5"));
}

// A partial record is reported at the line where it starts, a bad field at its own line. A last
// line without CR LF still counts, so adding "-" turns the two lines of the fourth case into a
// whole record. Bad or empty fields do not drop a record: the distance is then read as 0 and an
// empty name is kept.
TEST(HoleListParser, CountsWholeRecordsAndNotesTheirFields) {
  struct Case {
    const char* bytes;
    std::vector<std::string> names;
    std::vector<double> distances;
    std::vector<LineCode> findings;
  } cases[] = {
      {"a\r\n1\r\nc\r\nd\r\n2\r\nf\r\n", {"a", "d"}, {1, 2}, {}},
      {"a\r\n1\r\nc\r\nd", {"a"}, {1}, {{4, kPartialRecord}}},
      {"ZK1\r\n25.5m\r\n-\r\n\r\n\r\n-",
       {"ZK1", ""},
       {25.5, 0},
       {{2, kBentNumber}, {4, kEmptyField}, {5, kEmptyField}}},
      {"ZK1\r\n约10\r\n", {}, {}, {{1, kPartialRecord}}},
      {"ZK1\r\n约10\r\n-", {"ZK1"}, {0}, {{2, kNotNumber}}},
  };
  for (const auto& c : cases) {
    const auto list = Parse_Hole_List(c.bytes, "p.-k");
    EXPECT_EQ(list.names, c.names) << c.bytes;
    EXPECT_EQ(list.distances, c.distances) << c.bytes;
    EXPECT_EQ(Line_Codes(list.findings), c.findings) << c.bytes;
  }
}

TEST(HoleHeaderParser, ValuesAndFindings) {
  struct Case {
    const char* bytes;
    bool whole;
    // Unset and 0 differ: an empty third line gives a top of 0, but a file that ends before that
    // line leaves top unset.
    std::optional<double> type, depth, top;
    std::vector<LineCode> findings;
  } cases[] = {
      {"ZK1,2.7\r\n30,x\r\n100\r\n\r\n5\r\n\r\n\r\n", true, 2, 30, 100, {}},
      {"ZK1,abc\r\n30m\r\n\r\n\r\n5\r\n\r\n\r\n",
       false,
       std::nullopt,
       30,
       0,
       {{1, kNotNumber}, {2, kBentNumber}, {3, kEmptyField}}},
      {"ZK1\r\n30", false, 1, 30, std::nullopt, {{0, kShortFile}}},
  };
  for (const auto& c : cases) {
    const auto header = Parse_Hole_Header(c.bytes, "ZK1.ZK");
    EXPECT_EQ(header.whole, c.whole) << c.bytes;
    EXPECT_EQ(header.type, c.type) << c.bytes;
    EXPECT_EQ(header.depth, c.depth) << c.bytes;
    EXPECT_EQ(header.top, c.top) << c.bytes;
    EXPECT_EQ(Line_Codes(header.findings), c.findings) << c.bytes;
  }
}

TEST_F(BoreholeSetTest, LoadPassesOnTheFindingsOfListAndHeadersAndNamesHolesWithoutHeader) {
  Write_Holes({"ZK1", "10m", "", "ZK2", "20", ""});
  testing::Write_Gbk(Hole("ZK1", ".ZK"), Header("ZK1,2", "30米"));
  base::Findings findings;

  EXPECT_TRUE(Load_Borehole_Set(ctx, &findings));

  EXPECT_TRUE(ui.Events().empty());
  EXPECT_THAT(ctx.boreholes.hole_x, ElementsAre("20", "40"));
  // ZK2 has no header file, so its entry is an empty string. That keeps the list in step with
  // hole_names, and the load still succeeds.
  EXPECT_THAT(ctx.boreholes.hole_depth, ElementsAre("30", ""));
  ASSERT_EQ(Line_Codes(findings),
            (std::vector<LineCode>{{2, kBentNumber}, {2, kBentNumber}, {0, kMissingFile}}));
  EXPECT_EQ(findings[0].file, Sibling_File(ctx, ".-k"));
  EXPECT_EQ(findings[1].file, Hole_File(ctx, 0, ".ZK"));
  EXPECT_EQ(findings[2].file, Hole_File(ctx, 1, ".ZK"));
  EXPECT_EQ(findings[2].message, "钻孔ZK2没有总体参数文件");
}

TEST_F(BoreholeSetTest, LoadWithoutWholeRecordFailsSilentlyAndKeepsTheOldSet) {
  Write_Holes({"ZK1", "10", "-"});
  // Gives the first load a code to collect, so that the comparisons below also show that a failed
  // load leaves the code lists alone.
  testing::Write_Gbk(Hole("ZK1", ".-c"), {"2,qb01"});
  ASSERT_TRUE(Load_Borehole_Set(ctx));
  const auto before = ctx.boreholes;

  // Two lines are short of one record, and no lines at all give an empty file. The missing file is
  // tried after the loop.
  for (const std::vector<std::string>& list :
       {std::vector<std::string>{"ZK9", "1"}, std::vector<std::string>{}}) {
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

// A missing or empty type counts as 1. Depth and top are read up to the comma and written without
// trailing zeros, so "35.20,xx" gives "35.2". The fifth line reaches hole_cpt_info only for type
// 6; the last case has the same "5,xx" with type 2 and gets "0".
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
    // The same hole is loaded again on each pass, and one-element lists show that a load replaces
    // the set instead of adding to it.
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
  // The seventh line holds no value, yet its absence alone makes the header faulty. The values
  // that are there are still loaded.
  auto six_lines = Header("ZK2,6", "40", "90");
  six_lines.pop_back();
  testing::Write_Gbk(Hole("ZK2", ".ZK"), six_lines);
  testing::Write_Gbk(Hole("ZK3", ".ZK"), Header("ZK3,1", "15", "95.5"));
  // Puts a code within reach of the collection, so that the empty litho_codes below means
  // something.
  testing::Write_Gbk(Hole("ZK4", ".-c"), {"3,qb01"});  // ZK4 has no header at all

  EXPECT_FALSE(Load_Borehole_Set(ctx));

  EXPECT_THAT(ui.Messages(), ElementsAre(kHoleHeaderError));
  const auto& set = ctx.boreholes;
  EXPECT_THAT(set.hole_names, ElementsAre("ZK1", "ZK2", "ZK3", "ZK4"));
  // Only the unreadable type of ZK1 is left blank, its depth and top are kept, and ZK3 is loaded
  // although two faulty holes precede it.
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
  // Index 1 is past the end of the one-hole list and must give no path.
  EXPECT_FALSE(Find_Hole_File(ctx, 1, ".ZK").has_value());
}

// The load of a command reads every hole's files ahead, whatever their letter case, and nothing
// else of the folder: not a hole's photo or backup, not the files of a hole not in the list.
TEST_F(BoreholeSetTest, TheLoadReadsTheHolesFilesAheadAndNoOtherFile) {
  std::vector<std::string> list;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "ZK" + std::to_string(i);
    list.insert(list.end(), {name, std::to_string(10 * i), ""});
    testing::Write_Gbk(Hole(name, ".ZK"), Header("ZK1,2"));
    // Odd holes get ".-c" and even ones ".-C", which is why ZK7.-c and ZK0.-C are looked up below.
    testing::Write_Gbk(Hole(name, i % 2 ? ".-c" : ".-C"), {"5,qb01"});
    testing::Write_Gbk(Hole(name, ".-j1"), {"1,2"});
  }
  Write_Holes(list);
  // Near misses: ZK1 is a listed hole but these endings are not data, and ZK99 has a data ending
  // but the list stops at ZK39.
  const std::vector<std::string> not_data = {"ZK1.jpg", "ZK1.-c.bak", "ZK1.-cxyz", "ZK99.-c", "ZK1.zk~"};
  for (const auto& name : not_data) testing::Write_Bytes(folder / "zk" / name, "x");
  base::ReadCache cache;
  // The scope has to be in place before the load, so that its reads land in the cache; the cache
  // is declared first and therefore outlives it.
  const base::ReadCacheScope command(cache);

  ASSERT_TRUE(Load_Borehole_Set(ctx));

  const auto read = [&](const std::string& name) {
    return cache.Find_Bytes((folder / "zk" / name).string());
  };
  for (const std::string name : {"ZK0.-C", "ZK7.-c", "ZK39.ZK", "ZK12.-j1"}) EXPECT_TRUE(read(name)) << name;
  for (const auto& name : not_data) EXPECT_FALSE(read(name)) << name;
}

TEST_F(BoreholeSetTest, TypedBackslashesInTheHoleFolderAreSeparators) {
  std::string typed = Zk_Dir();
  std::replace(typed.begin(), typed.end(), '/', '\\');
  ctx.zk_dir = typed;
  testing::Write_Gbk(Hole("ZK1", ".ZK"), Header("ZK1,2"));

  // Looking up by name needs no hole list, so none is written. The path found uses the platform's
  // separators, not the typed ones.
  EXPECT_EQ(Find_Hole_File(ctx, "ZK1", ".ZK").value_or(""), (folder / "zk" / "ZK1.ZK").string());
}

}  // namespace
}  // namespace vever::data
