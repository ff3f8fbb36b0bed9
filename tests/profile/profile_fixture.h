/*
 * Supplies the profile tests with a context whose controls exist, and with two ways to give it a
 * profile: Pm_Lines makes the text of a profile file for the commands to read, while Use_Profile
 * fills ctx.profile directly. Write_Sibling then adds the data files that the drawing functions
 * look up from pm_base, and the remaining helpers examine diagnostics and coordinates.
 */
#pragma once
// A fresh Context on a headless host with an open session, plus small helpers to write profile
// files and look at what was drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text_codec.h"
#include "common/controls.h"
#include "common/drawing_fixture.h"
#include "context/context.h"

namespace vever::profile::testing {

namespace fs = std::filesystem;
using vever::testing::Anchor;
using vever::testing::Near;
using vever::testing::Points;
using vever::testing::Write_Lines;

inline std::vector<std::string> Pm_Lines(const std::string& h_denominator, const std::string& v_denominator,
                                         const std::string& top, const std::string& bottom,
                                         const std::string& origin, const std::string& length) {
  return {"标题上", "标题下", "", "",   "", "", h_denominator, v_denominator, top, bottom,
          origin,   length,   "", "20", "", ""};
}

// Scales are metres per drawing unit, so 1 stands for 1:1000 and 0.5 for 1:500. Origin and length
// are in drawing units, top and bottom in metres.
struct ProfileSetup {
  double h_scale = 1;
  double v_scale = 0.5;
  double top = 130;
  double bottom = 80;
  double origin_x = 0;
  double origin_y = 0;
  double plot_length = 150;
};

class ProfileFixture : public vever::testing::DrawingFixture {
 protected:
  ProfileFixture() : DrawingFixture("vever_profile") {}

  void SetUp() override {
    for (const char* name : {"txt_zppath", "txt_zkpath", "Combo3", "Text13(0)"}) {
      // Combo3 is made as a text box too; tests choose its entry by setting list_index.
      vever::testing::Ensure_Control(ctx.controls, name, context::ControlKind::TextBox);
    }
    for (const char* name : {"Option1(0)", "Option1(1)", "Check1(3)", "Check1(4)", "Check2(4)", "Check2(5)",
                             "Check2(6)", "Check2(7)", "Check2(8)", "Check2(9)"}) {
      vever::testing::Ensure_Control(ctx.controls, name, context::ControlKind::CheckBox);
    }
    DrawingFixture::SetUp();
  }

  void Use_Profile(const ProfileSetup& setup) {
    context::ProfileState& p = ctx.profile;
    p.h_scale = setup.h_scale;
    p.v_scale = setup.v_scale;
    p.origin_x = setup.origin_x;
    p.origin_y = setup.origin_y;
    p.plot_length = setup.plot_length;
    // The defaults give (130 - 80) / 0.5 = 100. v_scale must not be 0 here, so a test without a
    // scale clears it after this call.
    p.plot_height = (setup.top - setup.bottom) / setup.v_scale;
    p.bottom = setup.bottom;
    p.valid = true;
    // The top elevation is stored only here, as text; the state itself gets the bottom and the
    // height.
    ctx.pm_lines[8] = Number_Text(setup.top);
    ctx.pm_lines[9] = Number_Text(setup.bottom);
  }

  // A sibling file of the profile: pm_base + extension.
  void Write_Sibling(const std::string& extension, const std::vector<std::string>& lines) {
    Write_Lines(ctx.pm_base + extension, lines);
  }

  // A linetype file with the profile-line linetypes, on the host's support path.
  void Provide_Linetypes() {
    Write_Lines(dir / "lin" / "revuruv.lin", {"*Qfjx,fj", "A,3,-1", "*Qufhx,ufh", "A,2,-1,0.5,-1", "*Qfhx,fh",
                                              "A,4,-1.5", "*Rfhx,rfh", "A,5,-1,1,-1", "*Wfhx,wfh", "A,6,-2"});
    // Needs the open session, so it can be called only once SetUp has run.
    ctx.session.acad_app->Preferences().support_paths.insert(
        ctx.session.acad_app->Preferences().support_paths.begin(), (dir / "lin").string());
  }

  bool Has_Diagnostic_For(const std::string& file) const {
    for (const context::Diagnostic& d : ctx.diagnostics) {
      // The path has to match in full, folder included.
      if (d.file == file) return true;
    }
    return false;
  }
};

// Every coordinate of every entity is a finite number.
inline bool All_Finite(const cadhost::Drawing& drawing) {
  // Division by a zero scale leaves an infinity or a NaN, and isfinite rejects both.
  auto ok = [](cadhost::Point p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  for (const cadhost::Entity& e : drawing.model_space) {
    if (const auto* t = std::get_if<cadhost::Text>(&e)) {
      // Text has two points, and which one places it depends on its alignment, so both are
      // checked.
      if (!ok(t->insertion) || !ok(t->alignment_point)) return false;
    } else if (const auto* l = std::get_if<cadhost::LwPolyline>(&e)) {
      for (const cadhost::Vertex& v : l->vertices) {
        if (!ok(v.p)) return false;
      }
    } else if (const auto* b = std::get_if<cadhost::BlockRef>(&e)) {
      if (!ok(b->insertion)) return false;
    }
  }
  return true;
}

}  // namespace vever::profile::testing
