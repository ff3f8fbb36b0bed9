/*
 * Pins down how bytes in an undeclared encoding become UTF-8 text and how text goes back to GBK. A
 * table of short inputs fixes the choice between the two encodings, and a direct iconv conversion
 * then serves as an independent reference over the sample data. The remaining tests cover UTF-8
 * validity, encoding errors, code point conversion and letter case. The tests share no state, so
 * their order does not matter.
 */
#include "base/text_codec.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vever::base {
namespace {

struct DecodeCase {
  // Becomes the end of the gtest test name, so it must be unique and hold just ASCII letters and
  // digits.
  const char* name;
  std::string bytes;
  std::string text;
};

class DecodeTextTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTextTest, DecodesAsExpected) { EXPECT_EQ(Decode_Text(GetParam().bytes), GetParam().text); }

// Being valid UTF-8 does not settle the encoding. B5 cannot start a UTF-8 character, so B5 D8 must
// be GBK, but D2 BB is also valid UTF-8 (U+04BB) and is still expected as 一, while C2 B0 stays a
// degree sign. Neighbours count too: C3 A9 after "Caf" is é, but C3 BA after "12.5," is 煤. Some
// literals are split because a hex escape takes in every hex digit after it: "\xBFab" would be one
// escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTextTest,
    ::testing::Values(DecodeCase{"Empty", "", ""}, DecodeCase{"Ascii", "ZK1,12.5\t-3", "ZK1,12.5\t-3"},
                      DecodeCase{"Gbk", "\xB5\xD8-01", "地-01"},
                      DecodeCase{"GbkProjectName", "\xC7\xEB\xCA\xE4\xC8\xEB", "请输入"},
                      DecodeCase{"Utf8WithoutBom", "地-01", "地-01"},
                      DecodeCase{"Utf8BomStripped",
                                 "\xEF\xBB\xBF"
                                 "ab",
                                 "ab"},
                      DecodeCase{"Utf8BomWithBadByte",
                                 "\xEF\xBB\xBF"
                                 "a\xFF"
                                 "b",
                                 "a\uFFFDb"},
                      DecodeCase{"GbkUndefinedByte", "\xB5\xD8\xFF", "地\uFFFD"},
                      DecodeCase{"GbkTruncatedAtEnd", "a\xB5", "a\uFFFD"},
                      DecodeCase{"GbkBadTrailByte",
                                 "\xB5\x0A"
                                 "x",
                                 "\uFFFD\nx"},
                      // Valid UTF-8 wins over a GBK reading of the same bytes.
                      DecodeCase{"AmbiguousPrefersUtf8", "\xE5\x9C\xB0", "地"},
                      DecodeCase{"GbkThatIsValidTwoByteUtf8", "\xD2\xBB", "一"},
                      DecodeCase{"GbkNoteThatIsValidUtf8",
                                 "\xCB\xAE"
                                 "1,d",
                                 "水1,d"},
                      DecodeCase{"Utf8DegreeSign", "125\xC2\xB0", "125°"},
                      DecodeCase{"Utf8TimesAndChinese",
                                 "2.5\xC3\x97"
                                 "10 \xE5\x9C\xB0",
                                 "2.5×10 地"},
                      // Two-byte UTF-8 whose bytes GBK would also read as common hanzi (γ is 纬, ° is 掳).
                      DecodeCase{"Utf8GreekWithCodes", "\xCE\xB3$5^", "γ$5^"},
                      DecodeCase{"Utf8GreekAlone", "\xCE\xB4", "δ"},
                      DecodeCase{"Utf8Degree", "25\xC2\xB0", "25°"},
                      DecodeCase{"Utf8PlusMinus",
                                 "\xC2\xB1"
                                 "0.5",
                                 "±0.5"},
                      DecodeCase{"Utf8GreekAndSubscript", "\xCE\xB2\xE2\x82\x82", "β₂"},
                      DecodeCase{"Utf8GreekSymbols", "\xCF\x86=30\xC2\xB0 \xCE\xA9", "φ=30° Ω"},
                      DecodeCase{"Utf8AccentInWord", "Caf\xC3\xA9", "Café"},
                      // GBK that is valid UTF-8 but reads as stray letters of other scripts.
                      DecodeCase{"GbkWaterLevel", "\xCB\xAE\xCE\xBB", "水位"},    // U+02EE U+03BB
                      DecodeCase{"GbkSmall", "\xD0\xA1", "小"},                   // Cyrillic С
                      DecodeCase{"GbkSlightly", "\xCE\xA2", "微"},                // unassigned Greek slot
                      DecodeCase{"GbkFor", "\xCE\xAA", "为"},                     // Ϊ
                      DecodeCase{"GbkCoalInRecord", "12.5,\xC3\xBA", "12.5,煤"},  // a lone ú
                      DecodeCase{"GbkSand", "\xC9\xB0", "砂"}),                   // IPA ɰ
    [](const auto& info) { return std::string(info.param.name); });

// The GBK reading of bytes through iconv directly: what the sample data set must decode to.
std::string Gbk_Reference(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // ADD_FAILURE rather than a fatal assertion, which gtest allows only in functions returning
    // void.
    ADD_FAILURE() << "no GBK converter";
    return {};
  }
  // Twice the input is enough room: ASCII stays one byte and a two-byte GBK character takes at
  // most three in UTF-8. For B5 D8 2D 30 31 that is 6 bytes in a buffer of 10.
  std::string out(bytes.size() * 2, '\0');
  // iconv wants a pointer to non-const input although it does not change the bytes.
  char* in = const_cast<char*>(bytes.data());
  char* dst = out.data();
  std::size_t in_left = bytes.size(), dst_left = out.size();
  // iconv returns -1 for an invalid or cut-off sequence, so this also requires the sample files to
  // be pure GBK.
  EXPECT_NE(iconv(cd, &in, &in_left, &dst, &dst_left), static_cast<std::size_t>(-1));
  iconv_close(cd);
  // dst_left is the room iconv did not use; without the cut the result would end in NUL bytes.
  out.resize(out.size() - dst_left);
  return out;
}

// A single line gives the decoder less to judge by than the whole file, so each file is checked
// both ways. A line keeps its carriage return, if it has one, and text after the last newline is
// covered by the whole-file check alone.
TEST(DecodeText, SampleDataSetReadsAsGbkWholeAndLineByLine) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(VEVER_SOURCE_DIR "/examples")) {
    // The data files only: the READMEs are UTF-8 and the workbook is a zip.
    const std::string folder = entry.path().parent_path().filename().string();
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    if (folder != "profile" && folder != "boreholes") continue;
    // Binary mode, so that the bytes reach the decoder exactly as stored.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(Decode_Text(bytes), Gbk_Reference(bytes)) << entry.path();
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = bytes.substr(start, end - start);
      EXPECT_EQ(Decode_Text(line), Gbk_Reference(line)) << entry.path() << ": " << line;
    }
    ++files;
  }
  // Without this the test would pass when no file matched the folder names.
  EXPECT_GT(files, 0) << "no sample data set under " VEVER_SOURCE_DIR "/examples";
}

TEST(DecodeText, ArbitraryBytesGiveValidUtf8) {
  std::string bytes;
  // Every byte value once, in ascending order. There is no right text for this input; the result
  // just has to be valid UTF-8.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += "\x81";  // a lead byte cut off at the end
  EXPECT_TRUE(Is_Valid_Utf8(Decode_Text(bytes)));
}

// The payload bits show why three of these fail: C0 AF carries 0x2F, which fits in one byte, ED A0
// 80 gives U+D800, and F4 90 80 80 gives 0x110000, one past the last code point.
TEST(IsValidUtf8, RejectsMalformedForms) {
  struct Case {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"abc", true},
      {"地", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xC0\xAF", false},          // overlong "/"
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\xE5\x9C", false},          // truncated
      {"\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Is_Valid_Utf8(c.bytes), c.valid) << c.bytes;
}

TEST(EncodeGbk, WritesGbkBytesAndRoundTrips) {
  const auto bytes = Encode_Gbk("地-01 请输入工程名称");
  ASSERT_TRUE(bytes);
  // Five bytes: two for 地 and three for "-01".
  EXPECT_EQ(bytes->substr(0, 5), "\xB5\xD8-01");
  EXPECT_EQ(Decode_Text(*bytes), "地-01 请输入工程名称");
  EXPECT_EQ(Encode_Gbk("plain ascii"), "plain ascii");
}

TEST(EncodeGbk, NamesTheCharacterGbkCannotHold) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"ab\xF0\x9F\x98\x80"
       "cd",
       "cannot be written in GBK: U+1F600"},
      {"地\u0E01", "cannot be written in GBK: U+0E01"},  // Thai
      {"a\xFF", "text is not valid UTF-8"},
  };
  // Text that is not UTF-8 gets its own message, since there is no code point to name.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Encode_Gbk(c.text, &error));
    EXPECT_EQ(error, c.error);
  }
  EXPECT_FALSE(Encode_Gbk("\xF0\x9F\x98\x80"));  // no error text asked for
}

TEST(CodePoints, CountAndConvert) {
  EXPECT_EQ(Count_Characters(""), 0);
  EXPECT_EQ(Count_Characters("abc"), 3);
  // Characters, not bytes: the string is six bytes long in UTF-8.
  EXPECT_EQ(Count_Characters("地-01"), 4);
  EXPECT_EQ(Count_Characters("a\xFF"), 2);  // a stray byte counts as one replaced character
  EXPECT_EQ(To_Code_Points("地a"), U"地a");
  EXPECT_EQ(From_Code_Points(U"地a\U0001F600"), "地a\xF0\x9F\x98\x80");
  // Half a surrogate pair has no UTF-8 form and becomes the replacement character. It is built
  // from a number because a literal may not name a surrogate.
  EXPECT_EQ(From_Code_Points(std::u32string(1, char32_t{0xD800})), "\uFFFD");
}

TEST(AsciiCase, LeavesChineseAlone) {
  EXPECT_EQ(To_Upper_Ascii("zk1.-g 地"), "ZK1.-G 地");
  EXPECT_EQ(To_Lower_Ascii("PM_Refresh 地"), "pm_refresh 地");
  EXPECT_TRUE(Equal_Ignoring_Case("SysPath", "syspath"));
  EXPECT_TRUE(Equal_Ignoring_Case("地A", "地a"));
  EXPECT_FALSE(Equal_Ignoring_Case("pmpath", "pmpath1"));
  // @ is 0x40 and ` is 0x60, [ is 0x5B and { is 0x7B: each pair differs by 0x20, just as A and a
  // do.
  EXPECT_FALSE(Equal_Ignoring_Case("@[", "`{"));  // not letters, whatever their bit 5
}

}  // namespace
}  // namespace vever::base
