/*
 * Prepares everything a tool command needs, so that a test can run it by its registered name
 * without windows or a user. SetUp registers the commands and connects the pick source; tests then
 * queue picks, call Run and inspect the context, drawing and recorded events.
 */
#pragma once
// A fresh Context with the windows' controls, an open session, scripted picks and the generated
// support blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadhost/automation/pick_source.h"
#include "common/drawing_fixture.h"
#include "context/command_registry.h"
#include "context/main_window_state.h"
#include "tools/tool_commands.h"

namespace vever::tools::testing {

using vever::testing::Anchor;
using vever::testing::Near;
using vever::testing::Points;
using vever::testing::Write_Lines;

class ToolsFixture : public vever::testing::DrawingFixture {
 protected:
  ToolsFixture() : DrawingFixture("vever_tools") {}

  void SetUp() override {
    ctx.controls = context::Build_Default_Controls();
    Register_Tool_Commands(registry);
    ctx.commands = &registry;
    host.Set_Pick_Source(&picks);
    DrawingFixture::SetUp();
    ctx.tq_path_override = std::string(VEVER_SUPPORT_BUILD_DIR) + "/tq/";
  }

  void Run(const std::string& command) {
    const context::CommandInfo* info = registry.Find(command);
    // A fatal assertion leaves only this helper, so after an unknown name the calling test carries
    // on with its own checks.
    ASSERT_NE(info, nullptr) << command;
    info->run(ctx);
  }

  // The .PM file: scale denominators, bottom elevation, origin and length; txt_zppath names it.
  std::string Write_Profile(const std::string& h_scale, const std::string& v_scale, const std::string& bottom,
                            const std::string& origin, const std::string& length) {
    const std::string base = (dir / "P1").string();
    // A scale denominator of 1000 is read back as factor 1, and 500 as 0.5.
    Write_Lines(base + ".PM", {"标题上", "标题下", "", "", "", "", h_scale, v_scale, "200", bottom, origin,
                               length + ",0,1", "", "20", "", ""});
    ctx.controls.Set_Text("txt_zppath", base + ".PM");
    return base;
  }

  // Tells only that the window came to the front at some time, not in which order.
  bool Saw_Front(const std::string& caption) const {
    for (const auto& e : ui.Events()) {
      if (e.kind == base::RecordingUi::Event::Kind::Front && e.text == caption) return true;
    }
    return false;
  }

  context::CommandRegistry registry;
  cadhost::ScriptedPickSource picks;
};

}  // namespace vever::tools::testing
