/*
 * Checks how the settings store and a support folder turn into the values shown at start and the
 * folders searched for support files. Restore_Start_Up_Values fills the controls from stored
 * entries or from defaults, then works out the paper step. The support folders come from the
 * settings unless a folder is given for the run, and the bundled library only fills gaps.
 */
#include <gtest/gtest.h>

#include "context/main_window_state.h"
#include "context/support_paths.h"
#include "context_fixture.h"

namespace vever::context {
namespace {

using StartUpTest = ContextTest;

TEST_F(StartUpTest, EmptyStoreGivesTheDefaults) {
  Restore_Start_Up_Values(ctx, "/opt/vever/lib");
  EXPECT_EQ(ctx.controls.Text("txt_zppath"), "/opt/vever/lib/PM1");
  EXPECT_EQ(ctx.controls.Text("txt_zkpath"), "/opt/vever/lib");
  EXPECT_EQ(ctx.controls.Text("Text7(0)"), "请输入工程名称");
  EXPECT_EQ(ctx.controls.Text("Text7(4)"), "地-01");
  // An eighth of the width without its fraction: 420 / 8 = 52.5 gives 52.
  EXPECT_EQ(ctx.controls.paper_step, 52);
  EXPECT_EQ(ctx.controls.At("Combox").items.size(), 27u);
  EXPECT_EQ(ctx.controls.List_Index("Combo3"), 3);
  EXPECT_EQ(ctx.controls.Text("Combo3"), "黄海高程");
}

TEST_F(StartUpTest, StoredValuesAreRestoredWhateverTheCaseOfTheirNames) {
  // Section and key are both written in mixed case here; neither has to match the case used for
  // reading.
  ASSERT_TRUE(settings.Set_Value("PMPATH", "PMPATH1", "/data/mlq"));
  ASSERT_TRUE(settings.Set_Value("pmpath", "pmname", "ZB1-1.PM"));
  ASSERT_TRUE(settings.Set_Value("pmpath", "zkpath1", "/data/mlq/zk"));
  ASSERT_TRUE(settings.Set_Value("yxmx", "GCHNAME", "某水库"));
  ASSERT_TRUE(settings.Set_Value("Yxmx", "th", "地-07"));
  // The step follows the width now in the box, 1189 / 8 = 148.6, so 148. The choice in Combo3 is
  // not kept: the restore puts it back to 3.
  ctx.controls.Set_Text("Text6", "1189");
  ctx.controls.Select_Item("Combo3", 0);
  Restore_Start_Up_Values(ctx, "/opt/vever/lib");
  EXPECT_EQ(ctx.controls.Text("txt_zppath"), "/data/mlq/ZB1-1.PM");
  EXPECT_EQ(ctx.controls.Text("txt_zkpath"), "/data/mlq/zk");
  EXPECT_EQ(ctx.controls.Text("Text7(0)"), "某水库");
  EXPECT_EQ(ctx.controls.Text("Text7(4)"), "地-07");
  EXPECT_EQ(ctx.controls.paper_step, 148);
  EXPECT_EQ(ctx.controls.List_Index("Combo3"), 3);
}

TEST_F(StartUpTest, StoredFolderWithATrailingSeparatorGetsNoSecondOne) {
  ASSERT_TRUE(settings.Set_Value("pmpath", "pmpath1", "D:\\GongCheng\\"));
  Restore_Start_Up_Values(ctx, "/opt");
  // No file name is stored, so the default PM1 is appended.
  EXPECT_EQ(ctx.controls.Text("txt_zppath"), "D:\\GongCheng\\PM1");
}

TEST_F(StartUpTest, SupportFoldersFromSettingsWithBackslashes) {
  EXPECT_EQ(ctx.Sys_Path(), "");
  EXPECT_EQ(ctx.Tq_Path(), "");
  ASSERT_TRUE(settings.Set_Value("YXMX", "SysPath", "/srv\\vever"));
  ASSERT_TRUE(settings.Set_Value("yxmx", "TQPATH", "/srv\\vever\\tq\\"));
  EXPECT_EQ(ctx.Sys_Path(), "/srv/vever");
  // Backslashes become slashes, but the trailing separator of this path stays.
  EXPECT_EQ(ctx.Tq_Path(), "/srv/vever/tq/");
  EXPECT_EQ(
      Support_Search_Path(ctx, "/usr/share/vever/support/"),
      (std::vector<std::string>{"/srv/vever", "/srv/vever/pat", "/srv/vever/lin", "/usr/share/vever/support",
                                "/usr/share/vever/support/pat", "/usr/share/vever/support/lin"}));
}

TEST_F(StartUpTest, SupportFolderOfTheRunOverridesTheSettings) {
  ASSERT_TRUE(settings.Set_Value("yxmx", "syspath", "/srv/vever"));
  Use_Support_Folder(ctx, "/tmp/lib/");
  EXPECT_EQ(ctx.Sys_Path(), "/tmp/lib");
  EXPECT_EQ(ctx.Tq_Path(), "/tmp/lib/tq/");
  // Both sources name the same folder here, and it is listed once.
  EXPECT_EQ(Support_Search_Path(ctx, "/tmp/lib"),
            (std::vector<std::string>{"/tmp/lib", "/tmp/lib/pat", "/tmp/lib/lin"}));
}

TEST_F(StartUpTest, BundledLibraryFillsOnlyWhatTheSettingsLeaveOpen) {
  ASSERT_TRUE(settings.Set_Value("yxmx", "tqpath", "/mine/tq/"));
  Default_To_Support_Library(ctx, "/usr/share/vever/support");
  EXPECT_EQ(ctx.Sys_Path(), "/usr/share/vever/support");
  // Only the missing system path was filled in; the stored one is kept.
  EXPECT_EQ(ctx.Tq_Path(), "/mine/tq/");
}

TEST_F(StartUpTest, DiagnosticsAreRecordedInOrder) {
  ctx.Record_Diagnostic("Draw_Water_Level", "block missing", "/x/sw.dxf");
  ctx.Record_Diagnostic("Add_Text", "empty text");
  ASSERT_EQ(ctx.diagnostics.size(), 2u);
  EXPECT_EQ(ctx.diagnostics[0], (Diagnostic{"Draw_Water_Level", "block missing", "/x/sw.dxf"}));
  // The file argument may be left out and is then empty.
  EXPECT_EQ(ctx.diagnostics[1].file, "");
  EXPECT_EQ(ctx.session.host, &host);
}

}  // namespace
}  // namespace vever::context
