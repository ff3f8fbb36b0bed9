// The bundled example data set loads as a drawing command loads it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/borehole_set.h"
#include "data/profile_file.h"
#include "data_fixture.h"

namespace vever::data {
namespace {

using ::testing::ElementsAre;

class ExampleSetTest : public testing::DataTest {};

TEST_F(ExampleSetTest, LoadsWithoutMessages) {
  ctx.controls.Set_Text("txt_zppath", VEVER_SOURCE_DIR "/examples/profile/ZB1-1.PM");
  // The folder ends in a typed backslash, which must work as a separator here too.
  ctx.controls.Set_Text("txt_zkpath", VEVER_SOURCE_DIR "/examples/boreholes\\");
  ctx.controls.Set_Checked("Check1(3)", true);

  // The order matters: the first two steps leave in ctx the paths and the scale that
  // Load_Borehole_Set works with.
  ASSERT_TRUE(Check_Profile_Path(ctx));
  ASSERT_TRUE(Read_Profile_File(ctx));
  ASSERT_TRUE(Load_Borehole_Set(ctx));

  EXPECT_TRUE(ui.Events().empty());
  const auto& set = ctx.boreholes;
  EXPECT_THAT(set.hole_names, ElementsAre("ZK1", "ZK2", "ZK3", "J1", "ZK4", "ZK5", "ZK6"));
  EXPECT_EQ(set.hole_x[0], "90");  // 45 m at 1:500
  EXPECT_EQ(set.hole_type[3], "6");
  // J1 is of type 6, the type for which the fifth header line is kept.
  EXPECT_EQ(set.hole_cpt_info[3], "50");
  EXPECT_EQ(set.hole_top[3], "81.3");
  for (const auto* list : {&set.litho_codes, &set.b_codes, &set.weather_codes, &set.lugeon_classes}) {
    // A list without codes still holds its closing empty string, so only a size above 1 proves
    // that the files gave codes.
    ASSERT_GT(list->size(), 1u);
    EXPECT_EQ(list->back(), "");
  }
  EXPECT_EQ(set.lugeon_labels.size(), set.lugeon_classes.size());
  EXPECT_TRUE(ctx.hole_legend_items.yzy_found);
  EXPECT_EQ(ctx.hole_legend_items.yzy_label, "ZK1-1,原状样");
  EXPECT_TRUE(ctx.hole_legend_items.wl_found);
}

}  // namespace
}  // namespace vever::data
