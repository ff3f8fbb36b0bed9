#pragma once
// A fresh Context with an open session, a profile "P1" and a hole folder in a scratch folder,
// the legend's blocks in tq/, a few hatch patterns on the support path and the shipped support
// folder as the installed library.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/text_codec.h"
#include "cadhost/dxf/dxf_writer.h"
#include "common/drawing_fixture.h"

namespace vever::legend::testing {

namespace fs = std::filesystem;
using vever::testing::Anchor;
using vever::testing::Near;
using vever::testing::Write_Block;
using vever::testing::Write_Lines;

// Lines ended with CR LF, as GBK bytes: what the legend list file holds.
inline std::string Gbk_Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return base::Encode_Gbk(text).value_or("<not GBK>");
}

class LegendFixture : public vever::testing::DrawingFixture {
 protected:
  LegendFixture() : DrawingFixture("vever_legend") {}

  void SetUp() override {
    DrawingFixture::SetUp();
    if (HasFatalFailure()) return;
    ctx.controls.Set_Text("txt_zppath", (dir / "P1.PM").string());
    ctx.controls.Set_Text("txt_zkpath", (dir / "holes").string());
    Write_Lines(dir / "P1.PM", {"工程"});
    const fs::path pat = dir / "sys" / "pat";
    for (const char* code : {"qb01", "qb05"}) {
      Write_Lines(pat / (std::string(code) + ".pat"), {"*" + std::string(code) + ",test", "45, 0,0, 0,1"});
    }
    auto& paths = ctx.session.acad_app->Preferences().support_paths;
    paths.insert(paths.begin(), pat.string());
    ctx.support_library = kShippedSupport;  // the stratum names as shipped
  }

  static constexpr const char* kShippedSupport = VEVER_SOURCE_DIR "/support";

  fs::path Legend_File() const { return dir / "P1.-TL"; }
  std::string Read_Legend_File() const {
    return base::Read_File_Bytes(Legend_File().string()).value_or("<missing>");
  }
  void Provide_Blocks(const std::vector<std::string>& names) {
    for (const std::string& name : names) Write_Block(dir / "tq" / (name + ".dxf"));
  }
  std::string Box() const { return ctx.controls.Text("Text1"); }
  void Set_Box(const std::string& text) { ctx.controls.Set_Text("Text1", text); }
};

}  // namespace vever::legend::testing
