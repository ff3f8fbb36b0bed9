/*
 * Feeds ten CRLF lines to the point parser and checks that a line becomes a point only when both
 * its fields are numbers, each bad field being reported under its line number.
 */
#include "data/point_file.h"

#include <gtest/gtest.h>

#include "data/findings.h"
#include "data_fixture.h"

namespace vever::data {
namespace {

using testing::Line_Codes;
using testing::LineCode;

TEST(PointFile, KeepsWholePointsAndNamesEachFaultyField) {
  const auto file = Parse_Point_File(
      "0,100\r\n\r\n50,98.5\r\n,99\r\n60,\r\n70\r\nx,96\r\n80,97m\r\nx,y\r\n1e999,2", "p.-d1");

  ASSERT_EQ(file.points.size(), 2u);
  EXPECT_DOUBLE_EQ(file.points[1].distance, 50);
  EXPECT_DOUBLE_EQ(file.points[1].elevation, 98.5);
  EXPECT_EQ(Line_Codes(file.findings), (std::vector<LineCode>{{4, kEmptyField},
                                                              {5, kEmptyField},
                                                              {6, kEmptyField},
                                                              {7, kNotNumber},
                                                              {8, kNotNumber},
                                                              {9, kNotNumber},
                                                              {9, kNotNumber},
                                                              {10, kNotNumber}}));
  EXPECT_EQ(file.findings[1].message, "高程为空，该行不读");
  EXPECT_EQ(file.findings[4].message, "高程“97m”不是数字，该行不读");
}

}  // namespace
}  // namespace vever::data
