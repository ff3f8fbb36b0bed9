#pragma once
// A fresh Context on a headless host with an open session, a scratch borehole folder, fixture
// blocks and hatch patterns, and helpers to look at what was drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cadhost/dxf/dxf_writer.h"
#include "common/drawing_fixture.h"

namespace vever::borehole::testing {

namespace fs = std::filesystem;
using vever::testing::Anchor;
using vever::testing::Near;
using vever::testing::Points;
using vever::testing::Write_Block;
using vever::testing::Write_Lines;

// One hole as the data set holds it.
struct HoleData {
  std::string name = "ZK1";
  double x = 100;    // drawing units right of origin_x
  double top = 100;  // collar elevation
  double depth = 20;
  std::string type = "1";
  std::string cpt_info = "0";
};

class BoreholeFixture : public vever::testing::DrawingFixture {
 protected:
  BoreholeFixture() : DrawingFixture("vever_borehole") {}

  void SetUp() override {
    DrawingFixture::SetUp();
    if (HasFatalFailure()) return;
    // Profile: origin (0, 0), 1:1000 both ways, bottom elevation 0.
    ctx.profile.origin_x = 0;
    ctx.profile.origin_y = 0;
    ctx.profile.h_scale = 1;
    ctx.profile.v_scale = 1;
    ctx.profile.plot_length = 300;
    ctx.profile.valid = true;
    ctx.profile.bottom = 0;
    Provide_Support();
  }

  // Hatch patterns and the linetype DASHED on the host's support path; the fixture blocks in tq.
  void Provide_Support() {
    const fs::path pat = dir / "sys" / "pat";
    for (const char* code : {"qb01", "qb05", "qb07"}) {
      Write_Lines(pat / (std::string(code) + ".pat"), {"*" + std::string(code) + ",test", "45, 0,0, 0,1"});
    }
    Write_Lines(dir / "sys" / "lin" / "acad.lin", {"*DASHED,Dashed __ __", "A,.5,-.25"});
    auto& paths = ctx.session.acad_app->Preferences().support_paths;
    paths.insert(paths.begin(), {pat.string(), (dir / "sys" / "lin").string()});
    for (const char* block : {"QYA2", "QYB2", "QYD2", "QYa2", "KR_BG_1"}) {
      Write_Block(dir / "tq" / (std::string(block) + ".dxf"));
    }
  }

  void Set_Holes(const std::vector<HoleData>& holes) {
    auto& set = ctx.boreholes;
    set = {};
    for (const HoleData& h : holes) {
      set.hole_names.push_back(h.name);
      set.hole_x.push_back(Number_Text(h.x));
      set.hole_top.push_back(Number_Text(h.top));
      set.hole_depth.push_back(Number_Text(h.depth));
      set.hole_type.push_back(h.type);
      set.hole_cpt_info.push_back(h.cpt_info);
    }
    set.litho_codes = {"qb01", "qb05", ""};
  }

  void Write_Hole_File(const std::string& name, const std::string& extension,
                       const std::vector<std::string>& lines) {
    Write_Lines(fs::path(ctx.zk_dir) / (name + extension), lines);
  }

  // Every check box of the dispatch cleared (the window sets most of them by default).
  void Clear_Items() {
    for (int k : {1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 13, 14, 15}) {
      ctx.controls.Set_Checked("chk_zk(" + std::to_string(k) + ")", false);
    }
  }
  void Check(const std::string& box, bool on = true) { ctx.controls.Set_Checked(box, on); }
};

}  // namespace vever::borehole::testing
