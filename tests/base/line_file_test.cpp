#include "base/line_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "common/temp_folder.h"

namespace vever::base {
namespace {

using testing::TempFolder;
using Lines = std::vector<std::string>;

TEST(SplitLines, AnyLineEnd) {
  struct Case {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\n\n", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR is two line ends
      {"x,1\r\ny,2\nz,3\rw", {"x,1", "y,2", "z,3", "w"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split_Lines(c.text), c.lines) << c.text;
}

// Lines are decoded one by one in the encoding of the file as a whole, never of the line alone.
TEST(DecodeLines, EachLineInTheEncodingOfTheWholeFile) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"AsciiAndGbkLines", "ZK1\r\n\xB5\xD8-01\r\n12.5", {"ZK1", "地-01", "12.5"}},
      {"GbkLeadByteBeforeTheLineEnd", "a\xB5\r\nb\xB5", {"a\uFFFD", "b\uFFFD"}},
      {"GbkLeadByteBeforeLf", "\xB5\nx", {"\uFFFD", "x"}},
      // Alone the first line is valid UTF-8 ("γ"); the file is GBK, so it is "纬".
      {"GbkFileWithALineThatIsUtf8Alone", "\xCE\xB3\r\n\xB5\xD8", {"纬", "地"}},
      // Alone the first line reads as GBK ("水位"); the file is UTF-8, so it stays as it is.
      {"Utf8FileWithALineThatIsGbkAlone", "\xCB\xAE\xCE\xBB\n地", {"\xCB\xAE\xCE\xBB", "地"}},
      {"Utf8Lines", "地\n125°\r\nx", {"地", "125°", "x"}},
      {"BomThenAMalformedByte",
       "\xEF\xBB\xBF"
       "a\xFF\r\n地\r\n",
       {"a\uFFFD", "地"}},
      {"BomOnly", "\xEF\xBB\xBF", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode_Lines(c.bytes), c.lines) << c.name;
}

TEST(LineFile, ReadsGbkAndUtf8MatchingTheNameIgnoringCase) {
  TempFolder folder;
  folder.Write("ZK1.-G", "\xB5\xD8-01\r\n12.5,3\r\n");
  folder.Write("utf.txt",
               "\xEF\xBB\xBF"
               "地\nb");
  EXPECT_EQ(Read_Line_File(folder.File("zk1.-g")), (Lines{"地-01", "12.5,3"}));
  EXPECT_EQ(Read_Line_File(folder.File("UTF.TXT")), (Lines{"地", "b"}));
  EXPECT_FALSE(Read_Line_File(folder.File("missing.-g")));
  EXPECT_FALSE(Read_Line_File(folder.Path()));  // a folder is not a line file
}

TEST(LineFile, WritesGbkWithCrLf) {
  TempFolder folder;
  const std::string path = folder.File("list.-TL");
  ASSERT_TRUE(Write_Line_File(path, {"地-01", "", "1,2"}));
  EXPECT_EQ(folder.Read("list.-TL"), "\xB5\xD8-01\r\n\r\n1,2\r\n");
  EXPECT_EQ(Read_Line_File(path), (Lines{"地-01", "", "1,2"}));
}

TEST(LineFile, UnencodableLineFailsAndKeepsTheOldFile) {
  TempFolder folder;
  const std::string path = folder.Write("list.-TL", "old\r\n");
  const Status status = Write_Line_File(path, {"fine", "smile \xF0\x9F\x98\x80"});
  EXPECT_FALSE(status);
  EXPECT_NE(status.message.find("line 2"), std::string::npos) << status.message;
  EXPECT_NE(status.message.find("U+1F600"), std::string::npos) << status.message;
  EXPECT_EQ(folder.Read("list.-TL"), "old\r\n");
  EXPECT_EQ(folder.Count_Entries(), 1);
}

TEST(LineFile, WriteReplacesAFileNamedInAnotherCase) {
  TempFolder folder;
  folder.Write("PM1.-D0", "old\r\n");
  ASSERT_TRUE(Write_Line_File(folder.File("pm1.-d0"), {"new"}));
  EXPECT_EQ(folder.Read("PM1.-D0"), "new\r\n");
  EXPECT_EQ(folder.Count_Entries(), 1);
}

// Only regular files of sane size are data: a FIFO would block the run for ever, a link to
// /dev/zero would grow memory until the process dies (/dev/null stands for it: a device that ends).
TEST(DataFile, RefusesWhatIsNoRegularFileOfSaneSize) {
  TempFolder folder;
  const std::string fifo = folder.File("pipe.PM");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", folder.File("device.PM"));
  { std::ofstream huge(folder.File("huge.-c")); }
  std::filesystem::resize_file(folder.File("huge.-c"), kMaxDataFileBytes + 1);  // sparse: nothing written
  folder.Write("ok.PM", "a\r\n");
  struct Case {
    std::string path;
    const char* why;  // nullptr: read
  } cases[] = {
      {fifo, "不是普通文件（管道或设备），不读"},
      {folder.File("device.PM"), "不是普通文件（管道或设备），不读"},
      {folder.File("huge.-c"), "大于 64 MB，不是剖面数据文件，不读"},
      {folder.Path(), "是文件夹，不是数据文件"},
      {folder.File("missing.PM"), "不能打开：No such file or directory"},
      {folder.File("ok.PM"), nullptr},
  };
  for (const Case& c : cases) {
    std::string why;
    auto reading = std::async(std::launch::async, [&] { return Read_Data_File(c.path, &why); });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << c.path << " blocks the read";
      // A writer opening the FIFO releases the blocked reader, so the suite goes on.
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
    }
    const auto bytes = reading.get();
    if (c.why) {
      EXPECT_FALSE(bytes) << c.path;
      EXPECT_EQ(why, c.why) << c.path;
    } else {
      EXPECT_EQ(bytes, "a\r\n");
    }
  }
  EXPECT_FALSE(Read_Line_File(fifo));
}

}  // namespace
}  // namespace vever::base
