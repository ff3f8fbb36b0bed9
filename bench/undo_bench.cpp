// What undo costs on the 500-hole drawing (about 370,000 entities): the step a command leaves
// behind, in bytes against the drawing's own, and the time of taking it (the copy before the
// command and the comparison after), of undoing and of redoing it. Two commands: the one-pass
// drawing on an empty drawing (every entity new) and a small command on the full drawing (100
// texts, one entity of the drawing sent to the back, so the draw order changes). The one-pass drawing without
// a step runs as the reference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "base/settings_store.h"
#include "base/ui.h"
#include "borehole/borehole_commands.h"
#include "cadhost/automation/automation.h"
#include "cadhost/model/drawing_history.h"
#include "context/command_history.h"
#include "context/context.h"
#include "draw/profile_session.h"
#include "large_profile.h"

namespace {

using namespace vever;
using bench::Profile;
using bench::The_Profile;
using Clock = std::chrono::steady_clock;

using bench::Session;

cadhost::Document& Doc_Of(Session& run) { return *run.ctx.session.acad_doc; }

double Ms_Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Small_Command(context::Context& ctx) {
  cadhost::Document& doc = *ctx.session.acad_doc;
  doc.Send_To_Back(cadhost::Handle_Of(doc.Data().model_space[doc.Data().model_space.size() / 2]));
  for (int i = 0; i < 100; ++i)
    ctx.session.model_space.AddText("图例 " + std::to_string(i), {i * 10.0, -50}, 3);
  doc.Settle_Draw_Order();
}

// One command as an undo step; the iteration times the step alone (command time subtracted).
void Measure_Step(benchmark::State& state, bool drawn_first,
                  const std::function<void(context::Context&)>& command) {
  const Profile& profile = The_Profile(500);
  double step_ms = 0, undo_ms = 0, redo_ms = 0;
  std::size_t step_bytes = 0, drawing_bytes = 0, entities = 0;
  for (auto _ : state) {
    Session run(profile);
    if (drawn_first) borehole::Click_Command1(run.ctx);
    double command_ms = 0;
    Clock::time_point start = Clock::now();
    {
      const context::CommandStep step(run.ctx, "命令");
      const Clock::time_point began = Clock::now();
      command(run.ctx);
      command_ms = Ms_Since(began);
    }
    step_ms = Ms_Since(start) - command_ms;
    cadhost::DrawingHistory& history = Doc_Of(run).History();
    step_bytes = history.Bytes();
    drawing_bytes = cadhost::Bytes_Of(Doc_Of(run).Data());
    entities = Doc_Of(run).Data().model_space.size();
    start = Clock::now();
    history.Undo(Doc_Of(run).Data());
    undo_ms = Ms_Since(start);
    start = Clock::now();
    history.Redo(Doc_Of(run).Data());
    redo_ms = Ms_Since(start);
    state.SetIterationTime(step_ms / 1000);
  }
  state.counters["entities"] = static_cast<double>(entities);
  state.counters["drawing_MB"] = drawing_bytes / 1048576.0;
  state.counters["step_KB"] = step_bytes / 1024.0;
  state.counters["step_ms"] = step_ms;
  state.counters["undo_ms"] = undo_ms;
  state.counters["redo_ms"] = redo_ms;
}

void BM_OnePassAsStep(benchmark::State& state) { Measure_Step(state, false, borehole::Click_Command1); }
void BM_SmallCommandOnTheFullDrawing(benchmark::State& state) { Measure_Step(state, true, Small_Command); }

// Reference: the one-pass drawing without a step.
void BM_OnePassAlone(benchmark::State& state) {
  const Profile& profile = The_Profile(500);
  for (auto _ : state) {
    state.PauseTiming();
    Session run(profile);
    state.ResumeTiming();
    borehole::Click_Command1(run.ctx);
  }
}

BENCHMARK(BM_OnePassAsStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SmallCommandOnTheFullDrawing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OnePassAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
