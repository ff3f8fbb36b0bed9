// The one-pass drawing ("一次绘图") of a large generated profile, from reading the files to the
// written DXF: 500 holes with 40 layers each and every per-hole file (every tenth hole a CPT
// hole). The same run on one thread, the DXF write alone, the reading alone and a tenth of the
// profile run as references in the same program, so the figures show where the time goes.
// peak_rss_MB is the process's peak so far: the 500-hole run comes first, the 2000-hole run after
// the 50-hole one.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "base/settings_store.h"
#include "base/thread_limit.h"
#include "base/ui.h"
#include "borehole/borehole_commands.h"
#include "cadhost/automation/automation.h"
#include "cadhost/dxf/dxf_writer.h"
#include "cadhost/session.h"
#include "context/context.h"
#include "data/borehole_set.h"
#include "data/profile_file.h"
#include "draw/profile_session.h"
#include "large_profile.h"

namespace {

using namespace vever;
namespace fs = std::filesystem;

using bench::Profile;
using bench::Session;
using bench::The_Profile;

double Peak_Memory_Mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void BM_OnePassToDxf(benchmark::State& state) {
  const Profile& profile = The_Profile(static_cast<int>(state.range(0)));
  const std::string out = (profile.folder / "out.dxf").string();
  std::size_t entities = 0;
  std::size_t diagnostics = 0;
  for (auto _ : state) {
    Session run(profile);
    run.Draw_One_Pass();
    if (!cadhost::Save_Dxf(run.ctx.session.acad_doc->Data(), out)) state.SkipWithError("DXF not written");
    entities = run.ctx.session.acad_doc->Data().model_space.size();
    diagnostics = run.ctx.diagnostics.size();
  }
  state.counters["entities"] = static_cast<double>(entities);
  state.counters["diagnostics"] = static_cast<double>(diagnostics);
  state.counters["dxf_bytes"] = static_cast<double>(fs::file_size(out));
  state.counters["peak_rss_MB"] = Peak_Memory_Mb();
}

// Reference: the same drawing and save with every step on one thread (the holes one after another,
// the DXF formatted by the writer alone): what the threads gain.
void BM_OnePassOnOneThread(benchmark::State& state) {
  const Profile& profile = The_Profile(static_cast<int>(state.range(0)));
  const std::string out = (profile.folder / "out-one-thread.dxf").string();
  base::Set_Thread_Limit(1);
  for (auto _ : state) {
    Session run(profile);
    run.Draw_One_Pass();
    if (!cadhost::Save_Dxf(run.ctx.session.acad_doc->Data(), out)) state.SkipWithError("DXF not written");
  }
  base::Set_Thread_Limit(0);
}

// Reference: the same drawing with every step reading and looking up its files again, as it did
// before the command kept what it read.
void BM_OnePassWithoutReadCache(benchmark::State& state) {
  const Profile& profile = The_Profile(static_cast<int>(state.range(0)));
  const std::string out = (profile.folder / "out-without-cache.dxf").string();
  for (auto _ : state) {
    Session run(profile);
    borehole::Click_Command1(run.ctx);
    if (!cadhost::Save_Dxf(run.ctx.session.acad_doc->Data(), out)) state.SkipWithError("DXF not written");
  }
}

// Reference: the drawing of the same profile written alone, to memory, with the entities
// formatted on as many threads as the second argument says (0: as the writer chooses).
void BM_DxfWriteAlone(benchmark::State& state) {
  const Profile& profile = The_Profile(static_cast<int>(state.range(0)));
  Session run(profile);
  run.Draw_One_Pass();
  const cadhost::Drawing& drawing = run.ctx.session.acad_doc->Data();
  cadhost::DxfWriteOptions options;
  options.threads = static_cast<int>(state.range(1));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    if (!cadhost::Write_Dxf(drawing, out, options)) state.SkipWithError("DXF not written");
    bytes = out.str().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["entities"] = static_cast<double>(drawing.model_space.size());
  state.counters["dxf_bytes"] = static_cast<double>(bytes);
}

// Reference: reading the profile and loading the borehole data set, which the drawing repeats.
void BM_ReadingAlone(benchmark::State& state) {
  const Profile& profile = The_Profile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Session run(profile);
    data::Check_Profile_Path(run.ctx);
    data::Read_Profile_File(run.ctx);
    benchmark::DoNotOptimize(data::Load_Borehole_Set(run.ctx));
  }
}

// 500 holes is the profile asked for; 50 and 2000 show whether the cost grows in proportion.
BENCHMARK(BM_OnePassToDxf)->Arg(500)->Arg(50)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OnePassOnOneThread)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OnePassWithoutReadCache)
    ->Arg(500)
    ->Arg(50)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_DxfWriteAlone)->Args({500, 0})->Args({500, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadingAlone)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
