/*
 * Checks the limits on names, numbers and record counts, and what is left of a file once they are
 * passed. Name_Problem returns the reason for a refusal, or a null pointer for an acceptable name.
 * The parsers drop the refused record and log its line and code, and the loading functions turn
 * such findings into messages. The fixture tests follow that path with real files, including a
 * pipe and a device in place of a data file.
 */
#include "data/data_limits.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "data/borehole_set.h"
#include "data/code_lists.h"
#include "data/findings.h"
#include "data/point_file.h"
#include "data/profile_file.h"
#include "data/record_readers.h"
#include "data_fixture.h"

namespace vever::data {
namespace {

using ::testing::ElementsAre;
using testing::Line_Codes;
using testing::LineCode;

TEST(NameProblem, RefusesWhatCouldLeaveTheFolder) {
  // Single dots pass, even in front, and so does an empty name, which this check does not treat as
  // a problem.
  for (const std::string name : {"ZK1", "ZK1.1", "钻孔 1", "ZK-1(补)", "qb01", ".hidden", ""})
    EXPECT_EQ(Name_Problem(name), nullptr) << name;
  const struct {
    // Holds a std::string because a C string would end at the NUL in "a\0b" and leave "a", a name
    // that passes. The bytes C2 85 are the UTF-8 form of the control character U+0085.
    std::string name;
    const char* problem;
  } refused[] = {
      {"../../outside/EVIL", "含路径分隔符"},
      {"a\\b", "含路径分隔符"},
      {"..", "含“..”"},
      {"ZK..1", "含“..”"},
      {"a\tb", "含控制字符"},
      {"\x1b[31mred", "含控制字符"},
      {"a\x7f", "含控制字符"},
      {"a\xC2\x85", "含控制字符"},
      {std::string("a\0b", 3), "含控制字符"},
  };
  for (const auto& c : refused) EXPECT_STREQ(Name_Problem(c.name), c.problem) << c.name;
}

std::string Crlf_Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

// Each parser leaves out what it refuses and says where.
TEST(DataParsers, RefuseNamesNumbersAndCountsPastTheLimits) {
  const HoleList holes = Parse_Hole_List(
      "../../outside/EVIL\r\n1\r\n\r\nZK1.1\r\n2\r\n\r\nZK2\r\n1e308\r\n\r\n钻孔 3\r\n3\r\n\r\n", "pm.-k");
  EXPECT_THAT(holes.names, ElementsAre("ZK1.1", "钻孔 3"));
  EXPECT_EQ(Line_Codes(holes.findings), (std::vector<LineCode>{{1, kUnsafeName}, {8, kOutOfRange}}));
  EXPECT_EQ(holes.findings[0].message, "孔号“../../outside/EVIL”含路径分隔符，该孔不读");

  const IntervalFile layers = Parse_Interval_File("2,qb01\r\n4,../x\r\n1e308,qb02\r\n6,qb03\r\n", "zk.-c");
  ASSERT_EQ(layers.intervals.size(), 2u);
  EXPECT_EQ(layers.intervals[1].code, "qb03");
  EXPECT_EQ(layers.intervals[1].top, 2);
  EXPECT_EQ(Line_Codes(layers.findings), (std::vector<LineCode>{{2, kUnsafeName}, {3, kOutOfRange}}));

  // The limit also holds for negative numbers.
  const ThreeLineFile tests = Parse_Three_Line_File("1\r\n2\r\na\r\n-1e300\r\n2\r\nb\r\n", "zk.-o");
  EXPECT_EQ(tests.records.size(), 1u);
  EXPECT_EQ(Line_Codes(tests.findings), (std::vector<LineCode>{{4, kOutOfRange}}));

  // An infinity is reported as not a number rather than as out of range.
  const PointFile points = Parse_Point_File("0,10\r\n1e308,5\r\n2,-inf\r\n3,20\r\n", "pm.-d0");
  EXPECT_EQ(points.points.size(), 2u);
  EXPECT_EQ(Line_Codes(points.findings), (std::vector<LineCode>{{2, kOutOfRange}, {3, kNotNumber}}));

  // A depth out of range makes the whole header unusable, unlike a bent number such as "30m".
  const HoleHeader header = Parse_Hole_Header("ZK1,1\r\n1e300\r\n100\r\n\r\n\r\n\r\n\r\n", "zk.ZK");
  EXPECT_FALSE(header.whole);
  EXPECT_EQ(Line_Codes(header.findings), (std::vector<LineCode>{{2, kOutOfRange}}));
}

TEST(DataParsers, StopPastTheRecordCounts) {
  // Five lines too many still give one finding, at the first line not read.
  const IntervalFile layers = Parse_Interval_File(Crlf_Lines(kMaxRecords + 5, "1,qb01"), "zk.-c");
  EXPECT_EQ(layers.intervals.size(), static_cast<std::size_t>(kMaxRecords));
  EXPECT_EQ(Line_Codes(layers.findings), (std::vector<LineCode>{{kMaxRecords + 1, kTooMany}}));
  EXPECT_EQ(layers.findings[0].message, "超过每个文件 10000 个行的上限，从此行起不读");

  const ThreeLineFile samples = Parse_Three_Line_File(Crlf_Lines(3 * (kMaxRecords + 1), "1"), "zk.-o");
  EXPECT_EQ(samples.records.size(), static_cast<std::size_t>(kMaxRecords));
  // The limit counts records, not lines. With 10000 records of three lines, the first line refused
  // is 30001.
  EXPECT_EQ(Line_Codes(samples.findings), (std::vector<LineCode>{{3 * kMaxRecords + 1, kTooMany}}));

  const HoleList holes = Parse_Hole_List(Crlf_Lines(3 * (kMaxRecords + 1), "1"), "pm.-k");
  // The holes all have the same name, so this size also shows that duplicates are kept and
  // counted.
  EXPECT_EQ(holes.names.size(), static_cast<std::size_t>(kMaxRecords));
  EXPECT_EQ(Line_Codes(holes.findings).back(), (LineCode{3 * kMaxRecords + 1, kTooMany}));

  const PointFile points = Parse_Point_File(Crlf_Lines(kMaxPoints + 1, "1,2"), "pm.-d0");
  EXPECT_EQ(points.points.size(), static_cast<std::size_t>(kMaxPoints));
  EXPECT_EQ(Line_Codes(points.findings), (std::vector<LineCode>{{kMaxPoints + 1, kTooMany}}));
}

class DataSetLimitsTest : public testing::DataTest {
 protected:
  DataSetLimitsTest() { Set_Paths(); }
};

// A name that leaves the folder reaches nothing there; the load says which line it refused.
TEST_F(DataSetLimitsTest, HoleNamesAndCodesStayInTheirFolders) {
  testing::Write_Gbk(Sibling(".-k"), {"../outside/EVIL", "1", "", "ZK1", "2", ""});
  // This file exists where the refused name would lead from the hole folder, so the test does not
  // pass merely because nothing is there.
  testing::Write_Gbk(folder / "outside" / "EVIL.ZK", {"EVIL,1", "30", "100", "", "0", "", ""});
  testing::Write_Gbk(Hole("ZK1", ".ZK"), {"ZK1,1", "30", "100", "", "0", "", ""});
  testing::Write_Gbk(Hole("ZK1", ".-c"), {"2,qb01", "5,../../pat/evil"});

  EXPECT_TRUE(Load_Borehole_Set(ctx));

  EXPECT_THAT(ctx.boreholes.hole_names, ElementsAre("ZK1"));
  EXPECT_THAT(ctx.boreholes.litho_codes, ElementsAre("qb01", ""));
  // Refused names are shown to the user although the load succeeds with what remains.
  EXPECT_THAT(ui.Messages(), ElementsAre("文件 " + Sibling_File(ctx, ".-k") +
                                             " 第 1 行：孔号“../outside/EVIL”含路径分隔符，该孔不读",
                                         "文件 " + Hole_File(ctx, "ZK1", ".-c") +
                                             " 第 2 行：代号“../../pat/evil”含路径分隔符，不列入代号表"));
}

// Runs the step in a thread; a FIFO that blocks it is opened for writing after 5 s, which
// releases the reader, so that a regression fails instead of hanging the suite.
template <class Step>
auto Within_Five_Seconds(const std::string& fifo, Step step) {
  // The async policy forces a separate thread; a deferred step would only run inside get() and
  // could block there for good.
  auto running = std::async(std::launch::async, step);
  if (running.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << fifo << " blocks the read";
    // O_NONBLOCK makes this open fail at once if no reader is waiting, instead of blocking in
    // turn. If one is, opening and closing the write end gives it an end of file.
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  }
  // Waits for the step to end, so the caller's variables it refers to are still alive while it
  // runs.
  return running.get();
}

TEST_F(DataSetLimitsTest, UnreadableFilesAreNamedInTheMessage) {
  // mkfifo does not create parent folders.
  std::filesystem::create_directories(folder / "profile");
  ASSERT_EQ(mkfifo(Sibling(".PM").c_str(), 0600), 0);
  EXPECT_FALSE(Within_Five_Seconds(Sibling(".PM"), [&] { return Read_Profile_File(ctx); }));
  EXPECT_THAT(ui.Messages(), ElementsAre("文件 " + Sibling_File(ctx, ".PM") +
                                         "：不能读取：不是普通文件（管道或设备），不读"));
  ui.Clear();

  // Reading this device would look like an empty list, which fails without a message. The message
  // therefore shows that the kind of file is checked, through the link.
  std::filesystem::create_symlink("/dev/null", Sibling(".-k"));
  EXPECT_FALSE(Load_Borehole_Set(ctx));
  EXPECT_THAT(ui.Messages(), ElementsAre("文件 " + Sibling_File(ctx, ".-k") +
                                         "：不能读取：不是普通文件（管道或设备），不读"));
}

}  // namespace
}  // namespace vever::data
