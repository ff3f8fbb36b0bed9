// The settings file is polled every 100 ms for a change raised by another program; these measure
// that poll on an unchanged and on a changed file, and a read of one key, next to a bare stat()
// of the same file as the floor.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/settings_store.h"

namespace {

using vever::base::SettingsStore;

class StoreFixture {
 public:
  StoreFixture() {
    std::string folder = (std::filesystem::temp_directory_path() / "vever-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    folder_ = folder;
    path_ = folder_ + "/tbrxpath.ini";
    SettingsStore store(path_);
    // A store of typical size: the table's keys plus a few dozen of other programs.
    store.Set_Value("pmpath", "pmpath1", "/home/user/gc/ZB1");
    store.Set_Value("pmpath", "pmname", "ZB1-1.PM");
    store.Set_Value("YXMX", "gchname", "某水库大坝工程");
    store.Set_Value("YXMX", "TH", "地-01");
    for (int i = 0; i < 40; ++i)
      store.Set_Value("other" + std::to_string(i % 4), "key" + std::to_string(i), "value");
    store.Set_Value("PMpath", "PM_Refresh", "0");
  }
  ~StoreFixture() { std::filesystem::remove_all(folder_); }
  const std::string& Path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

StoreFixture& Fixture() {
  static StoreFixture fixture;
  return fixture;
}

void BM_Bare_Stat(benchmark::State& state) {
  struct stat st;
  for (auto _ : state) benchmark::DoNotOptimize(stat(Fixture().Path().c_str(), &st));
}
BENCHMARK(BM_Bare_Stat);

void BM_Has_Changed_Unchanged(benchmark::State& state) {
  SettingsStore store(Fixture().Path());
  for (auto _ : state) benchmark::DoNotOptimize(store.Has_Changed());
}
BENCHMARK(BM_Has_Changed_Unchanged);

// Each iteration the other program raises the flag (untimed), then the poll sees it.
void BM_Has_Changed_Changed(benchmark::State& state) {
  SettingsStore watcher(Fixture().Path());
  SettingsStore other(Fixture().Path());
  int flag = 0;
  for (auto _ : state) {
    state.PauseTiming();
    other.Set_Value("PMpath", "PM_Refresh", (flag ^= 1) ? "1" : "0");
    state.ResumeTiming();
    if (!watcher.Has_Changed()) state.SkipWithError("change not seen");
  }
}
// The untimed write dominates the wall time, so the iterations are fixed.
BENCHMARK(BM_Has_Changed_Changed)->Iterations(3000);

// The floor for the case above: the same untimed write, then only a stat().
void BM_Bare_Stat_Changed(benchmark::State& state) {
  SettingsStore other(Fixture().Path());
  int flag = 0;
  struct stat st;
  for (auto _ : state) {
    state.PauseTiming();
    other.Set_Value("PMpath", "PM_Refresh", (flag ^= 1) ? "1" : "0");
    state.ResumeTiming();
    benchmark::DoNotOptimize(stat(Fixture().Path().c_str(), &st));
  }
}
BENCHMARK(BM_Bare_Stat_Changed)->Iterations(3000);

void BM_Get_Value(benchmark::State& state) {
  const SettingsStore store(Fixture().Path());
  for (auto _ : state) benchmark::DoNotOptimize(store.Get_Value("pmpath", "PM_Refresh"));
}
BENCHMARK(BM_Get_Value);

void BM_Set_Value(benchmark::State& state) {
  SettingsStore store(Fixture().Path());
  int flag = 0;
  for (auto _ : state) store.Set_Value("PMpath", "PM_Refresh", (flag ^= 1) ? "1" : "0");
}
BENCHMARK(BM_Set_Value)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
