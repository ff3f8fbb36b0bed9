// The example drawn in one pass with the texts beside the columns kept apart: measured in the
// model, no two texts beside a column overlap and no profile line runs through a column.
#include <gtest/gtest.h>

#include <string>

#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "commands/process_setup.h"
#include "common/column_checks.h"
#include "common/temp_folder.h"
#include "context/context.h"
#include "context/control_input.h"
#include "context/main_window_state.h"
#include "data/point_file.h"
#include "data/profile_file.h"
#include "draw/profile_coordinates.h"

namespace vever::e2e {
namespace {

class ReadableColumnsTest : public ::testing::Test {
 protected:
  ReadableColumnsTest() : settings_(scratch_.File("settings.ini")), ctx_(ui_, settings_, host_) {
    commands::Set_Up_Process(ctx_, host_, {VEVER_SUPPORT_BUILD_DIR, VEVER_SUPPORT_BUILD_DIR});
    context::Restore_Start_Up_Values(ctx_, VEVER_SOURCE_DIR);
    const std::string examples = vever::testing::Copy_Examples(scratch_);
    ctx_.controls.Set_Text("txt_zppath", examples + "/profile/ZB1-1.PM");
    ctx_.controls.Set_Text("txt_zkpath", examples + "/boreholes");
  }

  // As the main job draws it.
  void Draw() {
    for (const char* set : {"Check1(3)=1", "chk_zk(11)=0", "chk_pb(0)=1", "chk_pb(1)=1"}) {
      const std::string s(set);
      const size_t eq = s.find('=');
      ASSERT_TRUE(context::Set_Control_Value(ctx_, s.substr(0, eq), s.substr(eq + 1))) << s;
    }
    ctx_.commands->Find("draw")->run(ctx_);
  }

  const cadhost::Drawing& Drawing() { return host_.Running()->ActiveDocument().Data(); }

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

  vever::testing::TempFolder scratch_{"vever_columns_e2e"};
  base::RecordingUi ui_;
  base::SettingsStore settings_;
  cadhost::HeadlessHost host_;
  context::Context ctx_;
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
