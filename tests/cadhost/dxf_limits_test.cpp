// The drawing limits in the DXF header: the sheet a plot or our PDF page covers.
#include <gtest/gtest.h>

#include "cadhost/dxf/dxf_reader.h"
#include "cadhost/dxf/dxf_writer.h"
#include "dxf_test_support.h"

namespace vever::cadhost {
namespace {

// The variables go into a file with nothing but a header section, so the limits in the result can
// come only from them.
std::string Header_With(const std::string& variables) {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n" + variables + "0\nENDSEC\n0\nEOF\n";
}

// "x,y" of the header variable's 10 and 20 tags.
std::string Point_After(const std::vector<testing::Tag>& tags, const std::string& variable) {
  // Only a 10 and a 20 tag directly after the variable name count. The bound is written as i + 2 <
  // size so that a short or empty list does not wrap around.
  for (std::size_t i = 0; i + 2 < tags.size(); ++i) {
    if (tags[i].code == 9 && tags[i].value == variable && tags[i + 1].code == 10 && tags[i + 2].code == 20) {
      return tags[i + 1].value + "," + tags[i + 2].value;
    }
  }
  return "<none>";
}

TEST(DxfLimits, WrittenAndReadBackOnlyWhenTheDrawingHasASheet) {
  Drawing sheet;
  // A sheet of 841 by 594 whose lower corner is not the origin, so a corner taken as 0,0 would be
  // noticed.
  sheet.limits = Limits{{100, 50.5}, {941, 644.5}};
  const std::string text = testing::Dxf_Text(sheet);
  EXPECT_EQ(Point_After(testing::Tags_Of(text), "$LIMMIN"), "100,50.5");
  EXPECT_EQ(Point_After(testing::Tags_Of(text), "$LIMMAX"), "941,644.5");
  DxfReadResult read = Read_Dxf(text);
  ASSERT_TRUE(read.drawing) << read.error;
  EXPECT_EQ(read.drawing->limits, sheet.limits);

  // A drawing without a sheet writes no limits at all, and reading it gives none back.
  const std::string plain = testing::Dxf_Text(Drawing{});
  EXPECT_EQ(plain.find("$LIMMIN"), std::string::npos);
  read = Read_Dxf(plain);
  ASSERT_TRUE(read.drawing) << read.error;
  EXPECT_FALSE(read.drawing->limits);
}

// Limits are taken only when both corners are complete and the upper one lies above and to the
// right of the lower one. In the "no size" case the height is 297 but both x are 0, so there are
// none. Unusable limits are left out without failing the file.
TEST(DxfLimits, HeaderOfOtherProgramsReadTolerantly) {
  struct Case {
    const char* name;
    std::string variables;
    std::optional<Limits> limits;
  } cases[] = {
      {"both points", "9\n$LIMMIN\n10\n0.0\n20\n0.0\n9\n$LIMMAX\n10\n420.0\n20\n297.0\n",
       Limits{{0, 0}, {420, 297}}},
      {"with z and other variables between",
       "9\n$LIMMAX\n10\n5\n20\n6\n30\n0\n9\n$LTSCALE\n40\n1\n9\n$LIMMIN\n10\n-5\n20\n-6\n",
       Limits{{-5, -6}, {5, 6}}},
      {"no size", "9\n$LIMMIN\n10\n0\n20\n0\n9\n$LIMMAX\n10\n0\n20\n297\n", std::nullopt},
      {"inverted", "9\n$LIMMIN\n10\n10\n20\n10\n9\n$LIMMAX\n10\n0\n20\n0\n", std::nullopt},
      {"one corner only", "9\n$LIMMAX\n10\n420\n20\n297\n", std::nullopt},
      {"y missing", "9\n$LIMMIN\n10\n0\n9\n$LIMMAX\n10\n420\n20\n297\n", std::nullopt},
  };
  for (const Case& c : cases) {
    const DxfReadResult read = Read_Dxf(Header_With(c.variables));
    ASSERT_TRUE(read.drawing) << c.name << ": " << read.error;
    EXPECT_EQ(read.drawing->limits, c.limits) << c.name;
  }
}

}  // namespace
}  // namespace vever::cadhost
