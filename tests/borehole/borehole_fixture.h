#pragma once
// A fresh Context on a headless host with an open session, a scratch borehole folder, fixture
// blocks and hatch patterns, and helpers to look at what was drawn.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation.h"
#include "cadhost/dxf_writer.h"
#include "cadhost/session.h"
#include "context/context.h"

namespace vever::borehole::testing {

namespace fs = std::filesystem;

inline fs::path Make_Temp_Dir() {
  static std::atomic<int> counter{0};
  fs::path dir = fs::temp_directory_path() /
                 ("vever_borehole_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// UTF-8 lines with CR LF (valid UTF-8 with non-ASCII bytes is read as UTF-8).
inline void Write_Lines(const fs::path& path, const std::vector<std::string>& lines) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

// A block drawing holding one short line, saved as DXF under the name asked for.
inline void Write_Block(const fs::path& path) {
  cadhost::Drawing block;
  cadhost::LwPolyline mark;
  mark.props.handle = block.New_Handle();
  mark.vertices = {{{0, 0}}, {{1, 1}}};
  block.model_space.push_back(mark);
  fs::create_directories(path.parent_path());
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

// One hole as the data set holds it.
struct HoleSpec {
  std::string name = "ZK1";
  double x = 100;                  // drawing units right of origin_x
  double top = 100;                // collar elevation
  double depth = 20;
  std::string type = "1";
  std::string cpt_info = "0";
};

class BoreholeFixture : public ::testing::Test {
 protected:
  BoreholeFixture()
      : dir(Make_Temp_Dir()), settings((dir / "settings.ini").string()), ctx(ui, settings, host) {}

  ~BoreholeFixture() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  void SetUp() override {
    cadhost::Open_Cad_Session(ctx.session, ui);
    ASSERT_NE(ctx.session.acad_doc, nullptr);
    ctx.pm_base = (dir / "P1").string();
    ctx.zk_dir = (dir / "holes").string();
    ctx.tq_path_override = (dir / "tq").string() + "/";
    ctx.sys_path_override = (dir / "sys").string();
    // Profile: origin (0, 0), 1:1000 both ways, bottom elevation 0.
    ctx.profile.origin_x = 0;
    ctx.profile.origin_y = 0;
    ctx.profile.h_scale = 1;
    ctx.profile.v_scale = 1;
    ctx.profile.plot_length = 300;
    ctx.profile.valid = true;
    ctx.pm_lines[9] = "0";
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

  void Set_Holes(const std::vector<HoleSpec>& holes) {
    auto& set = ctx.boreholes;
    set = {};
    for (const HoleSpec& h : holes) {
      set.hole_names.push_back(h.name);
      set.hole_x.push_back(Number(h.x));
      set.hole_top.push_back(Number(h.top));
      set.hole_depth.push_back(Number(h.depth));
      set.hole_type.push_back(h.type);
      set.hole_cpt_info.push_back(h.cpt_info);
    }
    set.litho_codes = {"qb01", "qb05", ""};
  }

  static std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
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

  fs::path dir;
  base::RecordingUi ui;
  base::SettingsStore settings;
  cadhost::HeadlessHost host;
  context::Context ctx;
};

}  // namespace vever::borehole::testing
