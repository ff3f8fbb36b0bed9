// The data check of the large generated profile (500 holes, every per-hole file) against loading
// the same data set for drawing (reading the .PM file and Load_Borehole_Set), in one run: the
// check reads every file the drawing reads and more, so the load is its floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "check/data_check.h"
#include "context/context.h"
#include "data/borehole_set.h"
#include "data/profile_file.h"
#include "large_profile.h"

namespace {

using namespace vever;

// A folder listing is reused only once the folder has been quiet for a second, as a user's data
// set is; the generated one is brand new, so it is left to settle before either is measured.
const bench::Profile& Settled_Profile(int holes) {
  static const bench::Profile& profile = [&]() -> const bench::Profile& {
    const auto& made = bench::The_Profile(holes);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    return made;
  }();
  return profile;
}

check::CheckOptions Options(const bench::Profile& profile) {
  check::CheckOptions options;
  options.profile = (profile.folder / "P.PM").string();
  options.boreholes = (profile.folder / "zk").string();
  options.support_path = {(profile.folder / "sys" / "pat").string()};
  return options;
}

void BM_CheckDataSet(benchmark::State& state) {
  const auto& profile = Settled_Profile(static_cast<int>(state.range(0)));
  const auto options = Options(profile);
  check::Report report;
  for (auto _ : state) {
    report = check::Check_Data_Set(options);
    benchmark::DoNotOptimize(report);
  }
  const auto counts = check::Count_Severities(report.findings);
  state.counters["files"] = report.files;
  state.counters["errors"] = counts.errors;
  state.counters["warnings"] = counts.warnings;
}

// Reference: what the drawing reads before it draws a hole.
void BM_LoadForDrawing(benchmark::State& state) {
  const auto& profile = Settled_Profile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    base::RecordingUi ui;
    base::SettingsStore settings((profile.folder / "settings.ini").string());
    cadhost::HeadlessHost host;
    context::Context ctx(ui, settings, host);
    ctx.controls.Set_Text("txt_zppath", (profile.folder / "P.PM").string());
    ctx.controls.Set_Text("txt_zkpath", (profile.folder / "zk").string());
    data::Check_Profile_Path(ctx);
    data::Read_Profile_File(ctx);
    benchmark::DoNotOptimize(data::Load_Borehole_Set(ctx));
  }
}

BENCHMARK(BM_LoadForDrawing)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckDataSet)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
