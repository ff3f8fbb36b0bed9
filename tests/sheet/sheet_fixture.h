#pragma once
// A fresh Context with an open session, scripted picks, the generated title blocks and a helper
// that writes the profile parameter file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadhost/automation/pick_source.h"
#include "cadhost/dxf/dxf_writer.h"
#include "common/drawing_fixture.h"

namespace vever::sheet::testing {

using vever::testing::Anchor;
using vever::testing::Near;
using vever::testing::Points;
using vever::testing::Write_Lines;

class SheetFixture : public vever::testing::DrawingFixture {
 protected:
  SheetFixture() : DrawingFixture("vever_sheet") {}

  void SetUp() override {
    host.Set_Pick_Source(&picks);
    DrawingFixture::SetUp();
    Write_Block("tuqi0-1");
    Write_Block("tuqi2-4");
  }

  // A stand-in title block in the scratch "tqpath": one outline, base point at its lower right.
  void Write_Block(const std::string& name) {
    cadhost::Drawing block;
    cadhost::LwPolyline outline;
    for (cadhost::Point p : {cadhost::Point{0, 0}, {-9, 0}, {-9, 5}, {0, 5}, {0, 0}}) {
      outline.vertices.push_back({p});
    }
    block.model_space.push_back(outline);
    std::filesystem::create_directories(dir / "tq");
    ASSERT_TRUE(cadhost::Save_Dxf(block, (dir / "tq" / (name + ".dxf")).string()).ok);
  }

  // The .PM file with the title lines, design stage, survey unit, the two scale denominators and
  // the origin; txt_zppath names it.
  void Write_Profile(const std::string& stage, const std::string& unit, const std::string& h_scale,
                     const std::string& v_scale, const std::string& origin = "0,0") {
    const std::string base = (dir / "ZB1").string();
    Write_Lines(base + ".PM", {"某某水库", "坝址剖面", stage, unit, "", "", h_scale, v_scale, "140", "40",
                               origin, "260,0,1", "", "50", "", ""});
    ctx.controls.Set_Text("txt_zppath", base + ".PM");
  }

  cadhost::ScriptedPickSource picks;
};

}  // namespace vever::sheet::testing
