#include "draw/hole_parts.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>

#include "base/read_cache.h"
#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "cadhost/dxf/dxf_writer.h"
#include "common/drawing_fixture.h"
#include "common/temp_folder.h"
#include "draw/guarded_entities.h"
#include "draw/profile_session.h"

namespace vever::draw {
namespace {

namespace fs = std::filesystem;
using vever::testing::TempFolder;

// One process drawing holes, one by one or in parts: its own window answers, settings, host and
// context, on a data set shared with the other.
struct Pass {
  base::RecordingUi ui;
  base::SettingsStore settings;
  cadhost::HeadlessHost host;
  context::Context ctx;
  context::CommandDiagnostics command{ctx};  // repeated diagnostics count, as in a command
  explicit Pass(const TempFolder& folder) : settings(folder.File("settings.ini")), ctx(ui, settings, host) {}

  std::string Dxf() {
    ctx.session.acad_doc->Settle_Draw_Order();
    std::ostringstream out;
    EXPECT_TRUE(cadhost::Write_Dxf(ctx.session.acad_doc->Data(), out));
    return out.str();
  }
};

// What must come out the same: the file, every diagnostic with its count, every message box.
void Expect_Same(Pass& parts, Pass& one_by_one, const std::string& what) {
  EXPECT_EQ(parts.Dxf(), one_by_one.Dxf()) << what;
  EXPECT_EQ(parts.ctx.diagnostics, one_by_one.ctx.diagnostics) << what;
  EXPECT_EQ(parts.ui.Events(), one_by_one.ui.Events()) << what;
}

// ---- what a part does that cannot wait, or must come out in the order of one by one ----

class HolePartsTest : public ::testing::Test {
 protected:
  HolePartsTest() : scratch_("vever_hole_parts_steps") {
    for (const char* block : {"MARK", "OTHER"})
      vever::testing::Write_Block(fs::path(scratch_.File(block)) += ".dxf");
  }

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
      thrown_once = error.what();
    }
    for (int threads : {2, 4}) {
      auto parts = Open();
      std::string thrown;
      try {
        Draw_Holes_In_Parts(parts->ctx, 0, holes - 1, draw_hole, threads);
      } catch (const std::exception& error) {
        thrown = error.what();
      }
      EXPECT_EQ(thrown, thrown_once) << what;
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
         const cadhost::LayerObject layer = doc.Layers().Add(hole > 8 ? "MIXED" : "zk");
         TextLook look;
         look.layer = layer.Name;
         Add_Text(ctx, "text", std::to_string(hole), At(hole), 2, look);
       }},
      {"a hole that leaves another layer active",
       [](context::Context& ctx, int hole) {
         cadhost::Document& doc = *ctx.session.acad_doc;
         if (hole == 6) doc.ActiveLayer(doc.Layers().Add("after six"));
         Add_Text(ctx, "text", std::to_string(hole), At(hole), 2);
       }},
      {"a question and a message",
       [](context::Context& ctx, int hole) {
         if (hole == 2) ctx.ui.Show_Message("two");
         const bool yes = hole == 5 && ctx.ui.Ask_Yes_No("five?");
         Add_Text(ctx, "text", yes ? "yes" : std::to_string(hole), At(hole), 2);
       }},
      {"diagnostics, repeated and once",
       [](context::Context& ctx, int hole) {
         ctx.Record_Diagnostic("step", "the same reason");
         if (hole % 4 == 3) ctx.Record_Diagnostic_Once("key", "once", "first at " + std::to_string(hole));
         Add_Text(ctx, "text", "", At(hole), 2);  // refused: empty
       }},
      {"a hole that throws",
       [](context::Context& ctx, int hole) {
         Add_Text(ctx, "text", std::to_string(hole), At(hole), 2);
         if (hole == 8) throw std::runtime_error("hole 8 cannot be drawn");
       }},
  };
  for (const Case& c : cases) Expect_Parts_Like_One_By_One(c.draw_hole, 13, c.what);
}

}  // namespace
}  // namespace vever::draw
