/*
 * Turns text into doubles and doubles back into text, each rule checked by a table of inputs and
 * expected results. The lenient reading takes the number at the front and falls back to 0, the
 * strict one gives no value unless the whole text is a number, and Read_Number has to agree with
 * both. The rounding and formatting tables concentrate on half-way values, signed zeros and
 * magnitudes where a double runs out of digits.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vever::base {
namespace {

TEST(LenientNumber, TakesTheLeadingNumber) {
  // Blanks are skipped even inside a number, so "1 2" is 12 and "1 e 2" is 100. An exponent
  // without digits is dropped ("1e+" is 1), and a number too large for a double gives 0, not
  // infinity.
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12.5m", 12.5}, {"", 0},      {"abc", 0},   {" -3.5 ", -3.5}, {"1 2", 12},    {"2.5E-5", 2.5e-5},
      {"1e3x", 1000},  {"1e", 1},    {"1e+", 1},   {"3.", 3},        {".5", 0.5},    {"-.5", -0.5},
      {"+7", 7},       {"-", 0},     {".", 0},     {"--1", 0},       {"1.2.3", 1.2}, {"\t 45 , 6", 45},
      {"0+120", 0},    {"1E999", 0}, {"12,5", 12}, {"1 e 2", 100},   {"-0", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Lenient_Number(c.text), c.value) << '"' << c.text << '"';
}

TEST(StrictNumber, WantsTheWholeText) {
  // Blanks may surround the number but not split it: " -3.5\t" reads, "1 2" does not. The empty
  // optional keeps a refused text apart from a real 0.
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"12.5", 12.5}, {" -3.5\t", -3.5}, {"1e3", 1000}, {"+2", 2},    {".25", 0.25}, {"7.", 7},
      {"12.5m", {}},  {"", {}},          {"   ", {}},   {"1 2", {}},  {"abc", {}},   {"1e", {}},
      {"-", {}},      {"inf", {}},       {"nan", {}},   {"0x10", {}}, {"1E999", {}}, {"1,5", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Strict_Number(c.text), c.value) << '"' << c.text << '"';
}

// A plain number is read at once (a short decimal exactly, by a division); every other text goes
// the lenient way. Both readings of each text must be what the two rules give, to the last bit,
// whichever way it went.
TEST(ReadNumber, PlainNumbersAndTheRestReadAlike) {
  // 9007199254740993 is 2^53 + 1, which no double can hold, so both readings give the even
  // neighbour 9007199254740992.
  struct Case {
    const char* text;
    double lenient;
    std::optional<double> strict;
  } cases[] = {
      {"12.5", 12.5, 12.5},
      {"-3", -3, -3},
      {"-0", 0, 0},
      {".5", 0.5, 0.5},
      {"-.5", -0.5, -0.5},
      {"5.", 5, 5},
      {"2.5E-5", 2.5e-5, 2.5e-5},
      {"1e308", 1e308, 1e308},
      {"007", 7, 7},
      {"0.1", 0.1, 0.1},
      {"0.123456789012345", 0.123456789012345, 0.123456789012345},
      {"999999999999999", 999999999999999.0, 999999999999999.0},
      {"-1234567.89012345", -1234567.89012345, -1234567.89012345},
      {"1.000000000000005", 1.000000000000005, 1.000000000000005},
      {"9007199254740993", 9007199254740992.0, 9007199254740992.0},
      {"0000000000000001.5", 1.5, 1.5},
      {"123456789012345678901234567890", 1.2345678901234568e29, 1.2345678901234568e29},
      {"+5", 5, 5},
      {" 5", 5, 5},
      {"5\t", 5, 5},
      {"1 2", 12, {}},
      {"12.5m", 12.5, {}},
      {"1e", 1, {}},
      {"1e+", 1, {}},
      {"1.2.3", 1.2, {}},
      {"0x10", 0, {}},
      {"inf", 0, {}},
      {"-inf", 0, {}},
      {"infinity", 0, {}},
      {"nan", 0, {}},
      {"-nan", 0, {}},
      {"1e999", 0, {}},
      {"-1e999", 0, {}},
      {"", 0, {}},
      {"-", 0, {}},
      {".", 0, {}},
      {"1,5", 1, {}},
  };
  for (const Case& c : cases) {
    const NumberReading reading = Read_Number(c.text);
    // EXPECT_EQ rather than EXPECT_DOUBLE_EQ, which would let a result pass that is up to four
    // units off in the last place.
    EXPECT_EQ(reading.lenient, c.lenient) << '"' << c.text << '"';
    EXPECT_EQ(reading.strict, c.strict) << '"' << c.text << '"';
    EXPECT_EQ(Lenient_Number(c.text), c.lenient) << '"' << c.text << '"';
    EXPECT_EQ(Strict_Number(c.text), c.strict) << '"' << c.text << '"';
  }
  // -0 == 0 is true, so the table cannot see a lost sign; signbit can.
  EXPECT_TRUE(std::signbit(Read_Number("-0").lenient));
}

TEST(FormatGeneral, ShortestWithFifteenDigits) {
  // Fifteen digits hide binary noise: 0.1 + 0.2 is stored as about 0.30000000000000004 and prints
  // as 0.3. 999999999999999.9 would need sixteen, so it rounds up to 1E+15.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {125, "125"},
      {12.5, "12.5"},
      {0.3, "0.3"},
      {-20, "-20"},
      {0.1 + 0.2, "0.3"},
      {0, "0"},
      {-0.0, "0"},
      {-1e-200 * 1e-200, "0"},  // underflows to -0
      {1.0 / 3, "0.333333333333333"},
      {-2.0 / 3, "-0.666666666666667"},
      {123456789012345.0, "123456789012345"},
      {1234567.125, "1234567.125"},
      {0.000123, "0.000123"},
      {100, "100"},
      {999999999999999.9, "1E+15"},
      {1e20, "1E+20"},
      {1.5e-9, "1.5E-09"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format_General(c.value), c.text) << c.value;
}

TEST(FormatGeneral, ReadsBackAsTheSameNumber) {
  // Digits past the fifteenth are lost in the text (1.0 / 7), so the value read back is compared
  // with what std::stod makes of the same text, not with v.
  for (double v : {125.0, -0.3, 1.0 / 7, 6.02e23, -4.2e-12, 1e15, 123.456})
    EXPECT_DOUBLE_EQ(Lenient_Number(Format_General(v)), std::stod(Format_General(v))) << v;
  EXPECT_EQ(Strict_Number(Format_General(6.02e23)), 6.02e23);
}

TEST(RoundHalfAway, UsesTheDecimalForm) {
  // 2.675 is stored slightly below the half, so rounding the binary value would give 2.67; its
  // decimal form gives 2.68. Negative places round left of the point: 1250 at -2 becomes 1300.
  struct Case {
    double value;
    int places;
    double rounded;
  } cases[] = {
      {2.675, 2, 2.68}, {-2.675, 2, -2.68}, {1.005, 2, 1.01}, {2.5, 0, 3},        {-2.5, 0, -3},
      {0.5, 0, 1},      {0.49, 0, 0},       {0.45, 1, 0.5},   {1234.5, -2, 1200}, {1250, -2, 1300},
      {9.995, 2, 10},   {0.004, 2, 0},      {-0.004, 2, 0},   {12.5, 3, 12.5},    {0, 2, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Round_Half_Away(c.value, c.places), c.rounded) << c.value;
  EXPECT_FALSE(std::signbit(Round_Half_Away(-0.004, 2)));
}

TEST(RoundHalfEven, HalvesGoToEven) {
  // 4503599627370497 is 2^52 + 1, where doubles have no fraction left. Adding 0.5 and cutting off
  // would turn it into 2^52 + 2, because the sum itself rounds to even.
  struct Case {
    double value;
    double rounded;
  } cases[] = {
      {12.5, 12}, {13.5, 14}, {0.5, 0}, {1.5, 2},   {-0.5, 0}, {-1.5, -2},
      {-2.5, -2}, {2.4, 2},   {2.6, 3}, {-2.6, -3}, {7, 7},    {4503599627370497.0, 4503599627370497.0},
  };
  for (const Case& c : cases) EXPECT_EQ(Round_Half_Even(c.value), c.rounded) << c.value;
}

TEST(FormatPattern, FixedAndChainagePatterns) {
  // Rounding has to come before the split at the plus sign: 999.6 becomes 1000 and then "1+000",
  // not "0+1000". The minus goes when the rounded value is zero, as for -0.001 in "0.00".
  struct Case {
    double value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {12.34, "0", "12"},         {2.5, "0", "3"},
      {-2.5, "0", "-3"},          {12.25, "0.0", "12.3"},
      {0.05, "0.0", "0.1"},       {2.675, "0.00", "2.68"},
      {3, "0.00", "3.00"},        {-0.001, "0.00", "0.00"},
      {0.999, "0.00", "1.00"},    {1234, "0+000", "1+234"},
      {56, "0+000", "0+056"},     {-120, "0+000", "-0+120"},
      {12345, "0+000", "12+345"}, {999.6, "0+000", "1+000"},
      {0, "0+000", "0+000"},      {1234.56, "0+000.0", "1+234.6"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Format_Pattern(c.value, c.pattern), c.text) << c.pattern << " " << c.value;
}

TEST(FormatPattern, UserPatterns) {
  // A 0 pads while a # shows a digit only if there is one, so 0 in "#" gives an empty text. Other
  // characters are copied; with no placeholder at all the number follows the text ("abc7"). In
  // "0.0.0" both zeros after the first point are decimals: 3.14 comes out as "3.1.4".
  struct Case {
    double value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {1.5, "0.##", "1.5"},   {1, "0.##", "1"},           {1.256, "0.0#", "1.26"},
      {1.2, "0.0#", "1.2"},   {5, "#0.0", "5.0"},         {0.5, "#.00", ".50"},
      {12.5, ".00", "12.50"}, {7, "000", "007"},          {12, "##", "12"},
      {0, "#", ""},           {1234, "K0+000", "K1+234"}, {1234567, "K0+000", "K1234+567"},
      {25, "0m", "25m"},      {25, "0.0 m", "25.0 m"},    {2.5, "H=0.00m", "H=2.50m"},
      {7, "abc", "abc7"},     {7.25, "", "7.25"},         {3.14159, "0.0.0", "3.1.4"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Format_Pattern(c.value, c.pattern), c.text) << c.pattern << " " << c.value;
}

}  // namespace
}  // namespace vever::base
