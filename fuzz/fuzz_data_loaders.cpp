// Random bytes as each kind of profile data file (.PM, hole list, header, layer, zone, test and
// core-run files) through the loaders and the shared record readers.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "context/context.h"
#include "data/borehole_set.h"
#include "data/profile_file.h"
#include "data/record_readers.h"

namespace {

using namespace vever;

const std::string& Scratch_Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/vever_fuzz_data_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    return std::string(made);
  }();
  return folder;
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void Ensure_Control(context::Context& ctx, const char* name, context::ControlKind kind) {
  if (ctx.controls.Has(name)) return;
  context::Control control;
  control.name = name;
  control.kind = kind;
  ctx.controls.Add(control);
}

constexpr const char* kHoleExtensions[] = {".ZK", ".-c", ".-b", ".-g", ".-m", ".-n",
                                           ".-q", ".-o", ".-l", ".-e", ".-f"};

void Read_Every_Hole_File(context::Context& ctx) {
  for (int i = 0; i < ctx.boreholes.Hole_Count() && i < 4; ++i) {
    const std::string c = data::Hole_File(ctx, i, ".-c");
    data::Read_Intervals(c);
    data::Read_Intervals(data::Hole_File(ctx, i, ".-g"), {.skip_incomplete = false});
    for (const char* ext : {".-m", ".-n", ".-q", ".-o"}) {
      data::Read_Three_Line_Records(data::Hole_File(ctx, i, ext));
    }
    data::Read_Run_File(data::Hole_File(ctx, i, ".-e"));
    data::Hole_Color(ctx, "qb01");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider input(bytes, size);
  const std::string& folder = Scratch_Folder();
  const bool cpt_check = input.ConsumeBool();

  Write(folder + "/p.PM", input.ConsumeRandomLengthString(512));
  // Two known holes first, so the per-hole files are reached; the rest of the list is random.
  Write(folder + "/p.-k", "H0\r\n10\r\n\r\nh1\r\n" + input.ConsumeRandomLengthString(256));
  for (const char* hole : {"H0", "H1"}) {
    for (const char* ext : kHoleExtensions) {
      Write(folder + "/" + hole + ext, input.ConsumeRandomLengthString(256));
    }
  }

  // One context for the whole run, as in the program: state carries over from one load to the next.
  static base::RecordingUi ui;
  static base::SettingsStore settings(folder + "/settings.ini");
  static cadhost::HeadlessHost host;
  static context::Context ctx(ui, settings, host);
  Ensure_Control(ctx, "txt_zppath", context::ControlKind::TextBox);
  Ensure_Control(ctx, "txt_zkpath", context::ControlKind::TextBox);
  Ensure_Control(ctx, "Check1(3)", context::ControlKind::CheckBox);
  ctx.controls.Set_Text("txt_zppath", folder + "/p.PM");
  ctx.controls.Set_Text("txt_zkpath", folder);
  ctx.controls.Set_Checked("Check1(3)", cpt_check);
  ui.Clear();
  ctx.diagnostics.clear();

  if (data::Check_Profile_Path(ctx)) data::Read_Profile_File(ctx);
  data::Load_Borehole_Set(ctx);
  Read_Every_Hole_File(ctx);
  return 0;
}
