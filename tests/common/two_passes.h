#pragma once
// Two runs of the same holes, one drawing them one by one and one in parts on threads, and the
// comparison of what each made.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "cadhost/dxf/dxf_writer.h"
#include "common/temp_folder.h"
#include "context/context.h"

namespace vever::testing {

// One process drawing holes, one by one or in parts: its own window answers, settings, host and
// context, on a data set shared with the other.
struct Pass {
  base::RecordingUi ui;
  base::SettingsStore settings;
  cadhost::HeadlessHost host;
  context::Context ctx;
  context::CommandDiagnostics command{ctx};  // repeated diagnostics count, as in a command
  explicit Pass(const TempFolder& folder) : settings(folder.File("settings.ini")), ctx(ui, settings, host) {}

  std::string Dxf() {
    ctx.session.acad_doc->Settle_Draw_Order();
    std::ostringstream out;
    EXPECT_TRUE(cadhost::Write_Dxf(ctx.session.acad_doc->Data(), out));
    return out.str();
  }
};

// What must come out the same: the file, every diagnostic with its count, every message box.
inline void Expect_Same(Pass& parts, Pass& one_by_one, const std::string& what) {
  EXPECT_EQ(parts.Dxf(), one_by_one.Dxf()) << what;
  EXPECT_EQ(parts.ctx.diagnostics, one_by_one.ctx.diagnostics) << what;
  EXPECT_EQ(parts.ui.Events(), one_by_one.ui.Events()) << what;
}

}  // namespace vever::testing
