/*
 * Draws the example's holes one after another, then on 2, 3 and 8 threads, and expects the same
 * outcome from each threaded run. The fixture copies the examples to a scratch folder and puts an
 * unknown code into two holes, so that reporting across parts is compared too. Draw takes a fresh
 * Pass through the steps that come before the holes: set-up, check boxes, paths, profile, data
 * set. Only the way the holes are handed out differs between the runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "base/read_cache.h"
#include "borehole/borehole_dispatch.h"
#include "commands/process_setup.h"
#include "common/temp_folder.h"
#include "common/two_passes.h"
#include "context/control_input.h"
#include "context/main_window_state.h"
#include "data/borehole_set.h"
#include "data/profile_file.h"
#include "draw/hole_parts.h"
#include "draw/profile_session.h"

namespace vever::draw {
namespace {

namespace fs = std::filesystem;

class HolePartsOnTheExample : public ::testing::Test {
 protected:
  HolePartsOnTheExample() : scratch_("vever_hole_parts") {
    // The examples are copied first because the code is replaced in the files themselves.
    examples_ = vever::testing::Copy_Examples(scratch_);
    // A code no pattern file has, in the first hole and in a later one: one diagnostic, the first.
    for (const char* hole : {"ZK1", "ZK5"})
      Replace_Code(fs::path(examples_) / "boreholes" / (std::string(hole) + ".-c"));
  }

  static void Replace_Code(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the first qb05 is changed, by a code of the same length. Without the check below, a
    // file lacking it would make replace throw on npos.
    const auto at = bytes.find("qb05");
    ASSERT_NE(at, std::string::npos) << file;
    bytes.replace(at, 4, "zz77");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }

  // The session, profile and data set as the one-pass drawing has them when it reaches the holes,
  // every item checked and a layer per kind; then the holes, one by one or on `threads` threads.
  void Draw(testing::Pass& pass, int threads) {
    context::Context& ctx = pass.ctx;
    commands::Set_Up_Process(ctx, pass.host, {VEVER_SUPPORT_BUILD_DIR, VEVER_SUPPORT_BUILD_DIR});
    context::Restore_Start_Up_Values(ctx, VEVER_SOURCE_DIR);
    ctx.controls.Set_Text("txt_zppath", examples_ + "/profile/ZB1-1.PM");
    ctx.controls.Set_Text("txt_zkpath", examples_ + "/boreholes");
    for (int k : {1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 13, 14, 15})
      ctx.controls.Set_Checked("chk_zk(" + std::to_string(k) + ")", true);
    ctx.controls.Set_Checked("Check1(3)", true);
    ctx.controls.Set_Checked("chk_tc", true);
    // Both objects live to the end of Draw, so they cover the holes and the settling of the draw
    // order.
    const base::ReadCacheScope reads(ctx.read_cache);
    const context::CommandDiagnostics diagnostics(ctx);
    Ensure_Drawing(ctx.session, ctx.ui);
    ASSERT_TRUE(data::Check_Profile_Path(ctx));
    Open_Cad_Session(ctx.session, ctx.ui);
    data::Read_Profile_File(ctx);
    ASSERT_TRUE(data::Load_Borehole_Set(ctx));
    const int last = ctx.boreholes.Hole_Count() - 1;
    ASSERT_GE(last, 5);
    if (threads == 1) {
      for (int hole = 0; hole <= last; ++hole) borehole::Draw_Borehole(ctx, hole);
    } else {
      // The range includes both ends, like the loop above.
      Draw_Holes_In_Parts(ctx, 0, last, borehole::Draw_Borehole, threads);
    }
    Settle_Draw_Order(ctx);
  }

  testing::TempFolder scratch_;
  std::string examples_;
};

TEST_F(HolePartsOnTheExample, PartsDrawTheDrawingOfOneHoleAfterAnother) {
  testing::Pass one_by_one(scratch_);
  Draw(one_by_one, 1);
  const auto& reported = one_by_one.ctx.diagnostics;
  const auto zz77 = std::count_if(reported.begin(), reported.end(), [](const context::Diagnostic& d) {
    return d.reason.find("zz77") != std::string::npos;
  });
  ASSERT_EQ(zz77, 1) << "the fixture's unknown code is reported once";
  for (int threads : {2, 3, 8}) {
    // A new Pass for each thread count keeps the entities and diagnostics of one run out of the
    // next.
    testing::Pass parts(scratch_);
    Draw(parts, threads);
    testing::Expect_Same(parts, one_by_one, std::to_string(threads) + " threads");
  }
}

}  // namespace
}  // namespace vever::draw
