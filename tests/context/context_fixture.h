#pragma once
// A fresh Context over a settings store in a temporary folder, a recording Ui and a headless host.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation.h"
#include "context/command_registry.h"
#include "context/context.h"
#include "context/window_commands.h"

namespace vever::context {

class ContextTest : public ::testing::Test {
 protected:
  ContextTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("vever_context_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        settings(Prepare_Folder() + "/tbrxpath.ini"),
        ctx(ui, settings, host) {
    Register_Window_Commands(registry);
    ctx.commands = &registry;
  }
  ~ContextTest() override { std::filesystem::remove_all(folder_); }

  std::string Folder() const { return folder_.string(); }

  std::filesystem::path folder_;
  base::RecordingUi ui;
  base::SettingsStore settings;
  cadhost::HeadlessHost host;
  CommandRegistry registry;
  Context ctx;

 private:
  std::string Prepare_Folder() {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    return folder_.string();
  }
};

}  // namespace vever::context
