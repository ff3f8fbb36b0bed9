#pragma once
// A fresh context over a scratch folder, with helpers that write GBK, CR LF data files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/finding.h"
#include "base/settings_store.h"
#include "base/text_codec.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "common/controls.h"
#include "common/temp_folder.h"
#include "context/context.h"

namespace vever::data::testing {

// Writes the lines as GBK, each ended by CR LF.
inline void Write_Gbk(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) {
    auto encoded = base::Encode_Gbk(line);
    ASSERT_TRUE(encoded) << line;
    bytes += *encoded + "\r\n";
  }
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline void Write_Bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Line and code of each finding, in order, for comparing with a table.
using LineCode = std::pair<int, std::string>;
inline std::vector<LineCode> Line_Codes(const base::Findings& findings) {
  std::vector<LineCode> out;
  for (const auto& f : findings) out.emplace_back(f.line, f.code);
  return out;
}

class DataTest : public ::testing::Test {
 protected:
  DataTest() : folder(scratch.Path()), settings((folder / "settings.ini").string()), ctx(ui, settings, host) {
    vever::testing::Ensure_Control(ctx.controls, "txt_zppath", context::ControlKind::TextBox);
    vever::testing::Ensure_Control(ctx.controls, "txt_zkpath", context::ControlKind::TextBox);
    vever::testing::Ensure_Control(ctx.controls, "Check1(3)", context::ControlKind::CheckBox);
    ctx.controls.Set_Checked("Check1(3)", false);
  }

  // The profile "pm" in folder/profile and its holes in folder/zk, as the window would name them.
  void Use_Profile(const std::string& typed_path = {}) {
    ctx.controls.Set_Text("txt_zppath", typed_path.empty() ? Pm_Path() : typed_path);
    ctx.controls.Set_Text("txt_zkpath", Zk_Dir());
  }
  std::string Pm_Path() const { return (folder / "profile" / "pm.PM").string(); }
  std::string Zk_Dir() const { return (folder / "zk").string(); }
  std::filesystem::path Sibling(const std::string& extension) const {
    return folder / "profile" / ("pm" + extension);
  }
  std::filesystem::path Hole(const std::string& name, const std::string& extension) const {
    return folder / "zk" / (name + extension);
  }

  // Sets pm_base and zk_dir directly, as a passed path check leaves them.
  void Set_Paths() {
    ctx.pm_base = (folder / "profile" / "pm").string();
    ctx.zk_dir = Zk_Dir();
  }

  vever::testing::TempFolder scratch{"vever_data"};
  std::filesystem::path folder;
  base::RecordingUi ui;
  base::SettingsStore settings;
  cadhost::HeadlessHost host;
  context::Context ctx;
};

}  // namespace vever::data::testing
