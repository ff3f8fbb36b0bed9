/*
 * Checks that drawing holes in parts on several threads leaves the same result as drawing them one
 * after another. Each case is a callback that draws one hole. It runs over the holes in a plain
 * loop for the reference, then through Draw_Holes_In_Parts with 2 and with 4 threads, each run in
 * a fresh pass. The error text and the two passes are then compared. The cases pick work whose
 * outcome depends on the order of the holes, such as first use of a layer, a change of active
 * layer, a question or an exception.
 */
#include "draw/hole_parts.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "cadhost/automation/automation.h"
#include "common/drawing_fixture.h"
#include "common/temp_folder.h"
#include "common/two_passes.h"
#include "draw/guarded_entities.h"
#include "draw/profile_session.h"

namespace vever::draw {
namespace {

namespace fs = std::filesystem;
using vever::testing::Expect_Same;
using vever::testing::Pass;
using vever::testing::TempFolder;

// ---- what a part does that cannot wait, or must come out in the order of one by one ----

class HolePartsTest : public ::testing::Test {
 protected:
  HolePartsTest() : scratch_("vever_hole_parts_steps") {
    // Both block files exist before a pass opens, and all passes of a test share them. The +=
    // joins ".dxf" to the name itself, where /= would make it a folder entry.
    for (const char* block : {"MARK", "OTHER"})
      vever::testing::Write_Block(fs::path(scratch_.File(block)) += ".dxf");
  }

  // A new pass for each run keeps layers, entities and diagnostics of one run out of the next. One
  // Yes is queued even for the cases that ask nothing.
  std::unique_ptr<Pass> Open() {
    auto pass = std::make_unique<Pass>(scratch_);
    Open_Cad_Session(pass->ctx.session, pass->ui);
    pass->ui.Queue_Yes_No(true);
    return pass;
  }

  // The same holes drawn by `draw_hole` one by one and in parts; the outcome of each compared.
  void Expect_Parts_Like_One_By_One(const DrawHole& draw_hole, int holes, const std::string& what) {
    auto one_by_one = Open();
    std::string thrown_once;
    try {
      for (int hole = 0; hole < holes; ++hole) draw_hole(one_by_one->ctx, hole);
    } catch (const std::exception& error) {
      // The message is kept instead of failing the test, so a case that throws can be compared
      // too; empty text stands for no exception.
      thrown_once = error.what();
    }
    for (int threads : {2, 4}) {
      auto parts = Open();
      std::string thrown;
      try {
        // The last hole is passed, not the count: 13 holes give 0 to 12, as in the loop above.
        Draw_Holes_In_Parts(parts->ctx, 0, holes - 1, draw_hole, threads);
      } catch (const std::exception& error) {
        thrown = error.what();
      }
      EXPECT_EQ(thrown, thrown_once) << what;
      // Compared after an exception as well, so what was drawn before the throw must also agree.
      Expect_Same(*parts, *one_by_one, what + ", " + std::to_string(threads) + " threads");
    }
  }

  std::string Block(const char* name) const { return scratch_.File(name) + ".dxf"; }

  TempFolder scratch_;
};

cadhost::Point At(int hole) { return {10.0 * hole, 0}; }

TEST_F(HolePartsTest, WhatPartsDoComesOutAsOneByOne) {
  struct Case {
    const char* what;
    DrawHole draw_hole;
  };
  const Case cases[] = {
      {"texts, beneath and on top",
       [](context::Context& ctx, int hole) {
         Add_Text(ctx, "text", "hole " + std::to_string(hole), At(hole), 2);
         PolylineLook fill;
         fill.beneath = hole % 2 == 0;
         Add_Polyline(ctx, "fill", {At(hole), At(hole + 1)}, fill);
       }},
      {"layers and blocks made on first use, in any part",
       [this](context::Context& ctx, int hole) {
         cadhost::Document& doc = *ctx.session.acad_doc;
         // Holes 0, 1 and 2 name L0, L1 and L2 first, and later holes name them again: hole 7 asks
         // for L1.
         doc.Layers().Add("L" + std::to_string(hole % 3));
         Insert_Block(ctx, "mark", At(hole), Block("MARK"));
         if (hole >= 7) Insert_Block(ctx, "other", At(hole), Block("OTHER"));
         Add_Text(ctx, "text", std::to_string(hole), At(hole), 2);
       }},
      {"a layer named again in another letter case",
       [](context::Context& ctx, int hole) {
         cadhost::Document& doc = *ctx.session.acad_doc;
         if (hole == 1) doc.Layers().Add("Mixed");
         if (hole == 9) doc.Layers().Add("MIXED");
         // Holes 9 to 12 ask for "MIXED" after hole 1 made "Mixed". The text takes the name of the
         // returned layer, so the spelling that won shows in the drawing.
         const cadhost::LayerObject layer = doc.Layers().Add(hole > 8 ? "MIXED" : "zk");
         TextLook look;
         look.layer = layer.Name;
         Add_Text(ctx, "text", std::to_string(hole), At(hole), 2, look);
       }},
      {"a hole that leaves another layer active",
       [](context::Context& ctx, int hole) {
         cadhost::Document& doc = *ctx.session.acad_doc;
         // No later hole sets the layer back, so the change has to reach holes 7 to 12 even when
         // another part draws them.
         if (hole == 6) doc.ActiveLayer(doc.Layers().Add("after six"));
         Add_Text(ctx, "text", std::to_string(hole), At(hole), 2);
       }},
      {"a question and a message",
       [](context::Context& ctx, int hole) {
         if (hole == 2) ctx.ui.Show_Message("two");
         // The && keeps the other holes from asking, so the single queued answer is enough.
         const bool yes = hole == 5 && ctx.ui.Ask_Yes_No("five?");
         Add_Text(ctx, "text", yes ? "yes" : std::to_string(hole), At(hole), 2);
       }},
      {"diagnostics, repeated and once",
       [](context::Context& ctx, int hole) {
         ctx.Record_Diagnostic("step", "the same reason");
         // Holes 3, 7 and 11 share one key but give different texts, so the text that is kept
         // tells which hole came first.
         if (hole % 4 == 3) ctx.Record_Diagnostic_Once("key", "once", "first at " + std::to_string(hole));
         Add_Text(ctx, "text", "", At(hole), 2);  // refused: empty
       }},
      {"a hole that throws",
       [](context::Context& ctx, int hole) {
         // Added before the throw, so hole 8 leaves its text behind although it fails.
         Add_Text(ctx, "text", std::to_string(hole), At(hole), 2);
         if (hole == 8) throw std::runtime_error("hole 8 cannot be drawn");
       }},
  };
  for (const Case& c : cases) Expect_Parts_Like_One_By_One(c.draw_hole, 13, c.what);
}

}  // namespace
}  // namespace vever::draw
