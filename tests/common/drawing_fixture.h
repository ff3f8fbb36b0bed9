#pragma once
// A fresh Context on a headless host with an open session and a scratch folder, and helpers to
// look at what the drawing commands drew.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "cadhost/dxf/dxf_writer.h"
#include "cadhost/model/drawing.h"
#include "cadhost/session.h"
#include "common/temp_folder.h"
#include "context/context.h"
#include "draw/profile_session.h"

namespace vever::testing {

// A block drawing holding one short line, saved as DXF under the name asked for.
inline void Write_Block(const std::filesystem::path& path) {
  cadhost::Drawing block;
  cadhost::LwPolyline mark;
  mark.props.handle = block.New_Handle();
  mark.vertices = {{{0, 0}}, {{1, 1}}};
  block.model_space.push_back(mark);
  std::filesystem::create_directories(path.parent_path());
  ASSERT_TRUE(cadhost::Save_Dxf(block, path.string()));
}

inline bool Near(double a, double b) { return std::fabs(a - b) < 1e-9; }
inline bool Near(cadhost::Point a, cadhost::Point b) { return Near(a.x, b.x) && Near(a.y, b.y); }

inline std::vector<cadhost::Point> Points(const cadhost::LwPolyline& line) {
  std::vector<cadhost::Point> points;
  for (const cadhost::Vertex& v : line.vertices) points.push_back(v.p);
  return points;
}

// Where a text is anchored: its alignment point unless it is left-aligned on the baseline.
inline cadhost::Point Anchor(const cadhost::Text& t) {
  return t.halign == cadhost::HAlign::Left && t.valign == cadhost::VAlign::Baseline ? t.insertion
                                                                                    : t.alignment_point;
}

class DrawingFixture : public ::testing::Test {
 protected:
  explicit DrawingFixture(const std::string& prefix)
      : scratch(prefix),
        dir(scratch.Path()),
        settings((dir / "settings.ini").string()),
        ctx(ui, settings, host) {}

  // The session opened, and the profile, hole, block and support folders inside the scratch folder.
  void SetUp() override {
    draw::Open_Cad_Session(ctx.session, ui);
    ASSERT_NE(ctx.session.acad_doc, nullptr);
    ctx.pm_base = (dir / "P1").string();
    ctx.zk_dir = (dir / "holes").string();
    ctx.tq_path_override = (dir / "tq").string() + "/";
    ctx.sys_path_override = (dir / "sys").string();
  }

  // A number as the data files write it: shortest form, no trailing zeros.
  static std::string Number_Text(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
  }

  cadhost::Drawing& Doc() { return ctx.session.acad_doc->Data(); }

  template <typename T>
  std::vector<T> All() {
    std::vector<T> found;
    for (const cadhost::Entity& e : Doc().model_space) {
      if (const T* item = std::get_if<T>(&e)) found.push_back(*item);
    }
    return found;
  }
  std::vector<cadhost::Text> Texts() { return All<cadhost::Text>(); }
  std::vector<cadhost::LwPolyline> Polylines() { return All<cadhost::LwPolyline>(); }
  std::vector<cadhost::Hatch> Hatches() { return All<cadhost::Hatch>(); }
  std::vector<cadhost::BlockRef> Blocks() { return All<cadhost::BlockRef>(); }

  const cadhost::Text* Find_Text(const std::string& text) {
    for (const cadhost::Entity& e : Doc().model_space) {
      if (const auto* t = std::get_if<cadhost::Text>(&e); t && t->text == text) return t;
    }
    return nullptr;
  }

  TempFolder scratch;
  std::filesystem::path dir;
  base::RecordingUi ui;
  base::SettingsStore settings;
  cadhost::HeadlessHost host;
  context::Context ctx;
};

}  // namespace vever::testing
