/*
 * Checks that reading a point file keeps the good lines and returns nothing for a missing file.
 */
#include "profile/point_file.h"

#include <gtest/gtest.h>

#include "profile_fixture.h"

namespace vever::profile {
namespace {

using PointFileTest = testing::ProfileFixture;

TEST_F(PointFileTest, OneDiagnosticPerLineWhateverFieldsFail) {
  Use_Profile({});
  Write_Sibling(".-d1", {"x,y", "1,2", "3,z"});

  const auto points = Read_Point_File(ctx, ctx.pm_base + ".-d1");

  ASSERT_TRUE(points);
  EXPECT_EQ(points->size(), 1u);
  ASSERT_EQ(ctx.diagnostics.size(), 2u);
  EXPECT_EQ(ctx.diagnostics[0].reason, "line 1 is not a distance and an elevation");
  EXPECT_EQ(ctx.diagnostics[1].reason, "line 3 is not a distance and an elevation");
  EXPECT_FALSE(Read_Point_File(ctx, ctx.pm_base + ".-none"));
}

}  // namespace
}  // namespace vever::profile
