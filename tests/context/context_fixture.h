#pragma once
// A fresh Context over a settings store in a temporary folder, a recording Ui and a headless host.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "common/temp_folder.h"
#include "context/command_registry.h"
#include "context/context.h"
#include "context/window_commands.h"

namespace vever::context {

class ContextTest : public ::testing::Test {
 protected:
  ContextTest() : settings(scratch_.File("tbrxpath.ini")), ctx(ui, settings, host) {
    Register_Window_Commands(registry);
    ctx.commands = &registry;
  }

  std::string Folder() const { return scratch_.Path(); }

  vever::testing::TempFolder scratch_{"vever_context"};
  base::RecordingUi ui;
  base::SettingsStore settings;
  cadhost::HeadlessHost host;
  CommandRegistry registry;
  Context ctx;
};

}  // namespace vever::context
