// vever batch against one process drawing the same profiles in a loop: 16 copies of the example,
// drawn with the bundled recipe (DXF, PNG, PDF each) by 1, 2, 4 and 8 workers. The reference runs
// `vever run` in-process once per profile, so the difference is what the workers gain (and what
// starting a process per profile costs).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "cli/batch_command.h"
#include "cli/run_command.h"

namespace {

namespace fs = std::filesystem;

// Both benchmarks draw from one temporary collection, which The_Collection builds on first use and
// removes at process exit. BM_OneProcessLoop calls the run command once for each profile directory
// and writes under loop, while BM_Batch hands the whole col directory to a single batch command
// and writes under out. Both count the same 16 profiles for each iteration, so their rates compare
// directly.
constexpr int kProfiles = 16;

struct Collection {
  fs::path root;
  Collection() {
    std::string pattern = (fs::temp_directory_path() / "vever_batch_bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the writable buffer of
    // pattern.data().
    root = mkdtemp(pattern.data());
    fs::create_directories(root / "col");
    for (int i = 0; i < kProfiles; ++i)
      fs::copy(std::string(VEVER_SOURCE_DIR) + "/examples", root / "col" / ("p" + std::to_string(i)),
               fs::copy_options::recursive);
    // The path lies inside root, so a file written there goes away with the collection. The final
    // 1 replaces a value already in the environment.
    setenv("VEVER_SETTINGS", (root / "settings.ini").c_str(), 1);
  }
  ~Collection() { fs::remove_all(root); }
  std::string Recipe() const { return std::string(VEVER_SUPPORT_BUILD_DIR) + "/recipes/default.recipe"; }
};

const Collection& The_Collection() {
  static const Collection collection;
  return collection;
}

void BM_OneProcessLoop(benchmark::State& state) {
  const Collection& c = The_Collection();
  for (auto _ : state) {
    for (int i = 0; i < kProfiles; ++i) {
      const fs::path data = c.root / "col" / ("p" + std::to_string(i));
      const fs::path out = c.root / "loop" / std::to_string(i);
      fs::create_directories(out);
      std::ostringstream sink;
      const int status = vever::cli::Run_Run_Command(
          {"--profile", (data / "profile/ZB1-1.PM").string(), "--boreholes", (data / "boreholes").string(),
           "--recipe", c.Recipe(), "--out", (out / "a.dxf").string(), "--png", (out / "a.png").string(),
           "--pdf", (out / "a.pdf").string()},
          sink, sink);
      if (status != 0) state.SkipWithError("a run failed");
    }
  }
  // The rate scales the count by the iterations: 2 iterations in 8 s give 16 * 2 / 8 = 4 profiles
  // per second.
  state.counters["profiles_per_s"] =
      benchmark::Counter(kProfiles, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Batch(benchmark::State& state) {
  const Collection& c = The_Collection();
  const std::string jobs = std::to_string(state.range(0));
  for (auto _ : state) {
    std::ostringstream sink;
    const int status =
        vever::cli::Run_Batch_Command({(c.root / "col").string(), "--out", (c.root / "out").string(),
                                       "--recipe", c.Recipe(), "--jobs", jobs, "--force"},
                                      sink, sink, VEVER_BINARY);
    if (status != 0) state.SkipWithError("the batch failed");
  }
  state.counters["profiles_per_s"] =
      benchmark::Counter(kProfiles, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_OneProcessLoop)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);
// Wall time is what counts here, because the CPU time of the benchmark's own thread leaves out
// work done in other processes.
BENCHMARK(BM_Batch)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
