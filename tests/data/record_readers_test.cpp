/*
 * Checks the readers that turn record files into split lines, three-line records, depth intervals
 * and runs. Parse functions work on bytes, while Read functions take a path, match its name
 * ignoring case and have an answer for a missing file. Inside a ReadCacheScope parses are kept, so
 * several tests read one file repeatedly, with other options or another spelling of its name, and
 * expect the same answers as without a cache. Findings pair a line number counted from 1 with a
 * code.
 */
#include "data/record_readers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/data_limits.h"
#include "data_fixture.h"

namespace vever::data {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Line_Codes;
using testing::LineCode;

class RecordReadersTest : public testing::DataTest {
 protected:
  // Encodes the lines as GBK. Tests that depend on exact bytes, such as a last line without a
  // terminator, use Write_Bytes instead.
  std::string Write(const std::string& name, const std::vector<std::string>& lines) {
    testing::Write_Gbk(folder / name, lines);
    return (folder / name).string();
  }
};

TEST(SplitLine, CutsAtTheFirstComma) {
  struct Case {
    std::string line, field1, field2;
  } cases[] = {
      {"2.5,qb01", "2.5", "qb01"}, {"a,b,c", "a", "b,c"}, {"ZK3", "ZK3", ""},
      {",note", "", "note"},       {"", "", ""},          {"4.5,", "4.5", ""},
  };
  // Later commas stay in the second field, and a line without a comma leaves it empty, so "ZK3"
  // and "ZK3," split alike.
  for (const auto& c : cases) {
    const auto fields = Split_Line(c.line);
    EXPECT_EQ(fields.field1, c.field1) << c.line;
    EXPECT_EQ(fields.field2, c.field2) << c.line;
  }
}

TEST_F(RecordReadersTest, FieldLinesDecodeGbk) {
  const auto path = Write("a.-l", {"2.35,水位观测", "x"});

  const auto lines = Read_Field_Lines(path);

  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[0].field2, "水位观测");
  // No value means that the file could not be read, which a caller can tell from a file without
  // lines.
  EXPECT_FALSE(Read_Field_Lines((folder / "missing").string()).has_value());
}

TEST_F(RecordReadersTest, ThreeLineRecordsDropThePartialOneAndSkipEmptyDepths) {
  const auto path =
      Write("a.-q", {"3.0", "3.3", "12", "", "5", "7", "6", "", "8", "9", "9.3", "", "10", "10.3"});

  EXPECT_THAT(Read_Three_Line_Records(path),
              ElementsAre(ThreeLineRecord{"3.0", "3.3", "12"}, ThreeLineRecord{"9", "9.3", ""}));
  EXPECT_THAT(Read_Three_Line_File(path)->record_lines, ElementsAre(1, 10));  // past the skipped ones

  // With skipping off the two records with an empty depth return, but the leftover lines still
  // form no record and only set partial_record.
  const auto file = Read_Three_Line_File(path, {.skip_empty_depths = false});
  ASSERT_TRUE(file);
  EXPECT_EQ(file->records.size(), 4u);
  EXPECT_EQ(file->line_count, 14);
  EXPECT_TRUE(file->partial_record);
  // The records-only form gives an empty list for a missing file, so a caller who must know the
  // difference needs Read_Three_Line_File.
  EXPECT_TRUE(Read_Three_Line_Records((folder / "missing").string()).empty());
  EXPECT_FALSE(Read_Three_Line_File((folder / "missing").string()).has_value());
}

TEST_F(RecordReadersTest, LastLineWithoutTerminatorCompletesARecord) {
  testing::Write_Bytes(folder / "a.-o", "5.0\r\n5.2\r\nS3,");

  // The third line is kept whole, comma included, as these records are not split into fields.
  EXPECT_THAT(Read_Three_Line_Records((folder / "a.-o").string()),
              ElementsAre(ThreeLineRecord{"5.0", "5.2", "S3,"}));
}

// The records alone are the records of the whole read, in a command and outside one: every record
// taken, one skipped for an empty depth, one left out past the extent limit.
TEST_F(RecordReadersTest, RecordsAloneAreThoseOfTheWholeRead) {
  const std::vector<std::vector<std::string>> files = {{"1", "1.5", "a", "2", "2.5", "b"},
                                                       {"1", "", "a", "2", "2.5", "b"},
                                                       {"1", "1e9", "a", "2", "2.5", "b"}};
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto path = Write("h" + std::to_string(i) + ".-o", files[i]);
    const auto expected = Read_Three_Line_File(path)->records;
    EXPECT_THAT(Read_Three_Line_Records(path), ElementsAreArray(expected)) << i;
    // The cache is new for each file. The first read inside it has to parse, and the second one
    // below can be served from what was kept.
    base::ReadCache cache;
    const base::ReadCacheScope command(cache);
    EXPECT_THAT(Read_Three_Line_Records(path), ElementsAreArray(expected)) << i;
    EXPECT_EQ(Read_Three_Line_Records(path).size(), i == 0 ? 2u : 1u) << i;
  }
}

TEST_F(RecordReadersTest, IntervalsCarryTheRunningTop) {
  const auto path = Write("a.-c", {"2,qb01", "4.5,", ",qb02", "5.5m,qb05", "8,qb06", "12,qb01"});

  const auto intervals = Read_Intervals(path);

  ASSERT_EQ(intervals.size(), 4u);
  // The top moves only past a taken line with a clean depth. The skipped 4.5 leaves it at 2, and
  // 5.5m ends its own interval at 5.5 but also leaves it at 2, so the interval to 8 starts at 2
  // and the one to 12 starts at 8.
  struct Expected {
    double top, bottom;
    const char* code;
    int line;
  } expected[] = {{0, 2, "qb01", 1}, {2, 5.5, "qb05", 4}, {2, 8, "qb06", 5}, {8, 12, "qb01", 6}};
  for (std::size_t i = 0; i < intervals.size(); ++i) {
    EXPECT_DOUBLE_EQ(intervals[i].top, expected[i].top) << i;
    EXPECT_DOUBLE_EQ(intervals[i].bottom, expected[i].bottom) << i;
    EXPECT_EQ(intervals[i].code, expected[i].code) << i;
    EXPECT_EQ(intervals[i].line, expected[i].line) << i;
  }
  EXPECT_EQ(intervals[1].depth_text, "5.5m");
}

TEST_F(RecordReadersTest, ZoneIntervalsTakeEveryLine) {
  const auto path = Write("a.-g", {"3,f", ",4", "20,2"});

  const auto zones = Read_Intervals(path, {.skip_incomplete = false});

  ASSERT_EQ(zones.size(), 3u);
  EXPECT_DOUBLE_EQ(zones[1].top, 3);
  // An empty depth reads as 0, so this zone ends above its own top; callers that take every line
  // must expect that.
  EXPECT_DOUBLE_EQ(zones[1].bottom, 0);
  EXPECT_DOUBLE_EQ(zones[2].top, 3);  // an empty depth does not move the top
  EXPECT_DOUBLE_EQ(zones[2].bottom, 20);
}

// Within a command each parse is kept by file, parser and options: the same file read by two
// rules gives each rule's answer, and its findings name the file as each caller named it.
TEST_F(RecordReadersTest, ACommandKeepsEachParseApart) {
  const auto path = Write("a.-g", {"3,f", ",4", "20,2"});
  base::ReadCache cache;
  const base::ReadCacheScope command(cache);
  // The second pass asks again once every parse is in the cache. A key without the options would
  // return 3 intervals where 2 are due, and one without the parser would mix intervals with
  // records.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(Read_Intervals(path, {.skip_incomplete = false}).size(), 3u);
    EXPECT_EQ(Read_Intervals(path).size(), 2u);
    EXPECT_EQ(Read_Three_Line_Records(path).size(), 1u);
  }
  // The same file under another spelling: a kept parse may serve it, but its findings must carry
  // this name and not the one first used.
  const std::string other_name = (folder / "A.-G").string();
  const auto file = Read_Interval_File(other_name);
  ASSERT_TRUE(file);
  ASSERT_FALSE(file->findings.empty());
  EXPECT_EQ(file->findings.front().file, other_name);
}

// One parse serves both option sets within a command, in either order: a record with an empty
// depth is skipped for its emptiness alone, or taken with the findings of its other depth.
TEST_F(RecordReadersTest, BothOptionSetsOfAThreeLineFileInEitherOrder) {
  testing::Write_Bytes(folder / "a.-m",
                       "\r\n2m\r\nA\r\n3\r\n4\r\nB\r\n20000000\r\n\r\nC\r\n5\r\n6x\r\nD\r\n7");
  // Upper case on purpose, as the file was written as a.-m: the findings must repeat this
  // spelling.
  const std::string path = (folder / "A.-M").string();
  struct View {
    ThreeLineOptions options;
    std::vector<int> record_lines;
    std::vector<LineCode> findings;
  } views[] = {
      {{.skip_empty_depths = true},
       {4, 10},
       {{1, kEmptyField}, {8, kEmptyField}, {11, kBentNumber}, {13, kPartialRecord}}},
      {{.skip_empty_depths = false},
       {1, 4, 10},
       {{2, kBentNumber}, {7, kOutOfRange}, {11, kBentNumber}, {13, kPartialRecord}}},
  };
  const auto check = [&](const View& view) {
    const auto file = Read_Three_Line_File(path, view.options);
    ASSERT_TRUE(file);
    EXPECT_THAT(file->record_lines, ElementsAreArray(view.record_lines));
    EXPECT_EQ(file->records.size(), view.record_lines.size());
    EXPECT_EQ(Line_Codes(file->findings), view.findings);
    for (const auto& finding : file->findings) EXPECT_EQ(finding.file, path);
    EXPECT_EQ(file->line_count, 13);
  };
  for (const auto& view : views) check(view);
  // Each order starts with an empty cache, and the first option set is asked again at the end to
  // show that serving the other did not alter what was kept.
  for (const bool skip_first : {true, false}) {
    base::ReadCache cache;
    const base::ReadCacheScope command(cache);
    check(views[skip_first ? 0 : 1]);
    check(views[skip_first ? 1 : 0]);
    check(views[skip_first ? 0 : 1]);
  }
}

// Intervals are taken from the split lines the code lists read: what the split found stays.
TEST_F(RecordReadersTest, IntervalsAfterTheSplitLinesKeepTheSplitsFindings) {
  std::string bytes;
  // One line more than the limit, so the split drops the last line and reports it.
  for (int i = 0; i <= kMaxRecords; ++i) bytes += std::to_string(i + 1) + ",a\r\n";
  testing::Write_Bytes(folder / "a.-c", bytes);
  const std::string path = (folder / "a.-c").string();
  base::ReadCache cache;
  const base::ReadCacheScope command(cache);
  ASSERT_EQ(Read_Field_Lines(path)->size(), static_cast<std::size_t>(kMaxRecords));

  const auto file = Read_Interval_File(path);

  ASSERT_TRUE(file);
  EXPECT_EQ(file->intervals.size(), static_cast<std::size_t>(kMaxRecords));
  // The interval read starts from lines already cut to the limit and cannot see the surplus
  // itself. Unless the finding of the split is passed on, the loss would go unreported.
  EXPECT_EQ(Line_Codes(file->findings), (std::vector<LineCode>{{kMaxRecords + 1, kTooMany}}));
}

TEST_F(RecordReadersTest, RunFileSeparatesTheHeader) {
  const auto path = Write("a.-e", {"T,t", "2,1.8", "5,2.4"});

  const auto file = Read_Run_File(path);

  ASSERT_TRUE(file && file->header);
  EXPECT_EQ(file->header->field1, "T");
  ASSERT_EQ(file->runs.size(), 2u);
  EXPECT_DOUBLE_EQ(file->runs[1].top, 2);
  EXPECT_DOUBLE_EQ(file->runs[1].bottom, 5);
  EXPECT_EQ(file->runs[1].code, "2.4");
  EXPECT_EQ(file->runs[1].line, 3);

  testing::Write_Bytes(folder / "empty.-f", "");
  const auto empty = Read_Run_File((folder / "empty.-f").string());
  // An empty file is a successful read with no header, unlike the missing file below.
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->header);
  EXPECT_FALSE(Read_Run_File((folder / "missing").string()).has_value());
}

TEST(RecordParsers, ThreeLineFindings) {
  struct Case {
    const char* bytes;
    std::size_t records;
    std::vector<LineCode> findings;
  } cases[] = {
      {"3.0\r\n3.3\r\n12\r\n", 1, {}},
      {"3.0m\r\n3.3\r\n12\r\n", 1, {{1, kBentNumber}}},
      {"3\r\nabc\r\n12\r\n", 1, {{2, kNotNumber}}},
      {"\r\n5\r\n7\r\n1\r\n\r\n7\r\n", 0, {{1, kEmptyField}, {5, kEmptyField}}},
      {"1\r\n2\r\n3\r\n4\r\n5", 1, {{4, kPartialRecord}}},
  };
  // A depth that is no number is reported but its record is kept; only an empty depth drops it. A
  // partial record is reported at its first line, here 4 and not 5.
  for (const auto& c : cases) {
    const auto file = Parse_Three_Line_File(c.bytes, "a.-q");
    EXPECT_EQ(file.records.size(), c.records) << c.bytes;
    EXPECT_EQ(Line_Codes(file.findings), c.findings) << c.bytes;
  }
  // Kept records with empty depths are the caller's business, not a finding.
  EXPECT_TRUE(Parse_Three_Line_File("\r\n\r\n7\r\n", "a.-m", {.skip_empty_depths = false}).findings.empty());
}

TEST(RecordParsers, IntervalFindings) {
  struct Case {
    const char* bytes;
    bool skip_incomplete;
    std::size_t intervals;
    std::vector<LineCode> findings;
  } cases[] = {
      {"2,qb01\r\n4.5,\r\n,qb02\r\n\r\n5.5m,qb05\r\n",
       true,
       2,
       {{2, kEmptyField}, {3, kEmptyField}, {5, kBentNumber}}},
      {",4\r\nabc,f\r\n20,2", false, 3, {{1, kEmptyField}, {2, kNotNumber}}},
      {"1,5\r\n3,7,8", true, 2, {}},
  };
  for (const auto& c : cases) {
    const auto file = Parse_Interval_File(c.bytes, "a.-c", {.skip_incomplete = c.skip_incomplete});
    EXPECT_EQ(file.intervals.size(), c.intervals) << c.bytes;
    EXPECT_EQ(Line_Codes(file.findings), c.findings) << c.bytes;
  }
  const auto bent = Parse_Interval_File("2,a\r\n5.5m,b\r\n8,c", "zk/ZK1.-c");
  ASSERT_EQ(bent.findings.size(), 1u);
  EXPECT_EQ(bent.findings[0].file, "zk/ZK1.-c");
  EXPECT_EQ(bent.findings[0].message, "深度“5.5m”按 5.5 读取，下一段的顶不变");
  // The bent 5.5 does not become the top of the next interval, as the message tells the user.
  EXPECT_DOUBLE_EQ(bent.intervals[2].top, 2);
}

TEST(RecordParsers, RunFindingsCountTheHeaderLine) {
  const auto file = Parse_Run_File("T,t\r\n2,1.8\r\n5m,2.4\r\n", "a.-e");
  ASSERT_EQ(file.runs.size(), 2u);
  EXPECT_EQ(Line_Codes(file.findings), (std::vector<LineCode>{{3, kBentNumber}}));
  EXPECT_TRUE(Parse_Run_File("", "a.-e").findings.empty());
}

TEST_F(RecordReadersTest, ReadFormsNameTheFileAsGiven) {
  Write("ZK1.-C", {"2,qb01", "x,qb02"});
  const std::string given = (folder / "zk1.-c").string();

  const auto file = Read_Interval_File(given);

  ASSERT_TRUE(file);
  // A depth of "x" is reported, yet its interval stays in the list.
  EXPECT_EQ(file->intervals.size(), 2u);
  ASSERT_EQ(file->findings.size(), 1u);
  EXPECT_EQ(file->findings[0].file, given);
  EXPECT_EQ(file->findings[0].line, 2);
  EXPECT_FALSE(Read_Interval_File((folder / "missing").string()));
}

}  // namespace
}  // namespace vever::data
