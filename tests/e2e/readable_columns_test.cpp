// The example drawn in one pass with the texts beside the columns kept apart: measured in the
// model, no two texts beside a column overlap and no profile line runs through a column.
#include <gtest/gtest.h>

#include <string>

#include "common/column_checks.h"
#include "data/point_file.h"
#include "data/profile_file.h"
#include "draw/profile_coordinates.h"
#include "e2e/example_fixture.h"

namespace vever::e2e {
namespace {

class ReadableColumnsTest : public ExampleFixture {
 protected:
  ReadableColumnsTest() : ExampleFixture("vever_columns_e2e") {}

  // As the main job draws it.
  void Draw() { Draw_With({"Check1(3)=1", "chk_tc=1", "chk_pb(0)=1", "chk_pb(1)=1"}); }

  std::vector<cadhost::Point> Mapped(const std::string& extension) {
    std::vector<cadhost::Point> path;
    const auto file = data::Read_Point_File(data::Sibling_File(ctx_, extension));
    if (!file) return path;
    for (const data::ProfilePoint& p : file->points) {
      path.push_back({draw::Distance_To_X(ctx_.profile, ctx_.profile.origin_x, p.distance),
                      draw::Elevation_To_Y(ctx_.profile, ctx_.profile.origin_y, p.elevation)});
    }
    return path;
  }
};

TEST_F(ReadableColumnsTest, ExampleColumnsAreReadable) {
  Draw();
  const std::vector<draw::ColumnBand> columns = draw::Find_Column_Bands(ctx_, Drawing());
  ASSERT_EQ(columns.size(), 7u);
  for (size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(vever::testing::Overlapping_Texts(Drawing(), columns[i]), std::vector<std::string>{})
        << ctx_.boreholes.hole_names[i];
  }
  for (const char* extension : {".-d0", ".-f0", ".-f2", ".-f3", ".-kw"}) {
    const std::vector<cadhost::Point> path = Mapped(extension);
    ASSERT_GE(path.size(), 2u) << extension;
    EXPECT_EQ(vever::testing::Pieces_Through_Columns(Drawing(), path, columns), 0) << extension;
  }
}

}  // namespace
}  // namespace vever::e2e
