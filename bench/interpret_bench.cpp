// The interpretation of the large generated profile (500 holes of 40 layers): reading the logs it
// needs and proposing every line, against loading the same data set for drawing (the .PM file and
// Load_Borehole_Set), in one run. The generated holes shift their codes from hole to hole, which
// contradicts any inferred order, so a unit list beside the .PM orders them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/read_cache.h"
#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "context/context.h"
#include "data/borehole_set.h"
#include "data/profile_file.h"
#include "interpret/interpretation.h"
#include "large_profile.h"

namespace {

using namespace vever;

// The cycle of codes, repeated far enough for every hole's shifted start.
const bench::Profile& Listed_Profile(int holes) {
  static const bench::Profile& profile = [&]() -> const bench::Profile& {
    const auto& made = bench::The_Profile(holes);
    bench::Write(made.folder / "P.-cu",
                 bench::Lines(bench::kLayers + bench::kCodes, [](int k) { return bench::Code(k); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // let the folder listing settle
    return made;
  }();
  return profile;
}

struct Session {
  base::RecordingUi ui;
  base::SettingsStore settings;
  cadhost::HeadlessHost host;
  context::Context ctx;
  explicit Session(const bench::Profile& profile)
      : settings((profile.folder / "settings.ini").string()), ctx(ui, settings, host) {
    ctx.controls.Set_Text("txt_zppath", (profile.folder / "P.PM").string());
    ctx.controls.Set_Text("txt_zkpath", (profile.folder / "zk").string());
  }
  bool Load() {
    return data::Check_Profile_Path(ctx) && data::Read_Profile_File(ctx) && data::Load_Borehole_Set(ctx);
  }
};

void BM_Interpret(benchmark::State& state) {
  const auto& profile = Listed_Profile(static_cast<int>(state.range(0)));
  Session session(profile);
  if (!session.Load()) state.SkipWithError("the generated profile does not load");
  interpret::InterpretOptions options;
  options.pm_base = session.ctx.pm_base;
  options.litho_list = interpret::UnitList{(profile.folder / "P.-cu").string(), {}};
  for (int k = 0; k < bench::kLayers + bench::kCodes; ++k)
    options.litho_list->codes.push_back(bench::Code(k));
  std::size_t files = 0, errors = 0;
  for (auto _ : state) {
    const base::ReadCacheScope reads(session.ctx.read_cache);  // as the command runs
    base::Findings findings;
    const interpret::GroundModel model = interpret::Load_Ground_Model(session.ctx, findings);
    const interpret::Interpretation result = interpret::Interpret_Ground(model, options);
    files = result.files.size();
    errors = result.findings.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["files"] = static_cast<double>(files);
  state.counters["findings"] = static_cast<double>(errors);
}

// Reference: what the drawing reads before it draws a hole.
void BM_LoadForDrawing(benchmark::State& state) {
  const auto& profile = Listed_Profile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Session session(profile);
    const base::ReadCacheScope reads(session.ctx.read_cache);
    benchmark::DoNotOptimize(session.Load());
  }
}

BENCHMARK(BM_LoadForDrawing)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Interpret)->Arg(500)->Unit(benchmark::kMillisecond);
// The reading part of the interpretation alone: the model of the ground from the hole files.
void BM_ReadGroundModel(benchmark::State& state) {
  const auto& profile = Listed_Profile(static_cast<int>(state.range(0)));
  Session session(profile);
  session.Load();
  for (auto _ : state) {
    const base::ReadCacheScope reads(session.ctx.read_cache);
    base::Findings findings;
    benchmark::DoNotOptimize(interpret::Load_Ground_Model(session.ctx, findings));
  }
}
BENCHMARK(BM_ReadGroundModel)->Arg(500)->Unit(benchmark::kMillisecond);

// The interpretation proper, on the ground model already read: what the command adds to reading
// the logs it needs (BM_ReadGroundModel), the load it is held against.
void BM_InterpretGround(benchmark::State& state) {
  const auto& profile = Listed_Profile(static_cast<int>(state.range(0)));
  Session session(profile);
  session.Load();
  interpret::InterpretOptions options;
  options.pm_base = session.ctx.pm_base;
  options.litho_list = interpret::UnitList{(profile.folder / "P.-cu").string(), {}};
  for (int k = 0; k < bench::kLayers + bench::kCodes; ++k)
    options.litho_list->codes.push_back(bench::Code(k));
  base::Findings findings;
  const interpret::GroundModel model = interpret::Load_Ground_Model(session.ctx, findings);
  for (auto _ : state) benchmark::DoNotOptimize(interpret::Interpret_Ground(model, options));
}
BENCHMARK(BM_InterpretGround)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
