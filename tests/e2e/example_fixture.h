#pragma once
// A fresh process set up as the program sets itself up, on a copy of the bundled example in a
// scratch folder with a settings store of its own.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "commands/process_setup.h"
#include "common/temp_folder.h"
#include "context/context.h"
#include "context/control_input.h"
#include "context/main_window_state.h"

namespace vever::e2e {

class ExampleFixture : public ::testing::Test {
 protected:
  explicit ExampleFixture(const char* scratch_name)
      : scratch_(scratch_name), settings_(scratch_.File("settings.ini")), ctx_(ui_, settings_, host_) {
    commands::Set_Up_Process(ctx_, host_, {VEVER_SUPPORT_BUILD_DIR, VEVER_SUPPORT_BUILD_DIR});
    context::Restore_Start_Up_Values(ctx_, VEVER_SOURCE_DIR);
    const std::string examples = vever::testing::Copy_Examples(scratch_);
    ctx_.controls.Set_Text("txt_zppath", examples + "/profile/ZB1-1.PM");
    ctx_.controls.Set_Text("txt_zkpath", examples + "/boreholes");
  }

  // The one-pass drawing after setting the controls ("NAME=VALUE") as `vever run --set` does.
  void Draw_With(std::initializer_list<const char*> settings) {
    for (const std::string set : settings) {
      const std::size_t eq = set.find('=');
      ASSERT_TRUE(context::Set_Control_Value(ctx_, set.substr(0, eq), set.substr(eq + 1))) << set;
    }
    const auto* draw = ctx_.commands->Find("draw");
    ASSERT_TRUE(draw);
    draw->run(ctx_);
  }

  const cadhost::Drawing& Drawing() { return host_.Running()->ActiveDocument().Data(); }

  vever::testing::TempFolder scratch_;
  base::RecordingUi ui_;
  base::SettingsStore settings_;
  cadhost::HeadlessHost host_;
  context::Context ctx_;
};

}  // namespace vever::e2e
