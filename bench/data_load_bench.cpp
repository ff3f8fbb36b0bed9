// Loading a large borehole data set against reading the same bytes from disk (the limit).
// 50, 500 and 2 000 holes with 50 layers each and every per-hole file; one variant leaves half of
// the per-hole file kinds out, so every miss goes through the case-insensitive lookup. The load
// and the drawing's reads run as a command runs them (the read cache in force), and without it
// as the reference of what every step reading for itself costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/read_cache.h"
#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "context/context.h"
#include "data/borehole_set.h"
#include "data/record_readers.h"

namespace {

using namespace vever;

// Generates data sets in the temporary directory and times loading them against plain reads of the
// same files. Write notes each file in all_files and, if flagged, in load_files; these lists
// decide what the raw benchmarks read and how many bytes a load is credited with, so the flags
// have to follow what Load_Borehole_Set reads. Set_Of builds a set on first use and keeps it until
// exit, so benchmarks with the same hole count and variant share files. Session ties a context to
// a set, and Load runs the timed commands on it.
constexpr int kLayers = 50;

// Owns its folder and deletes it on destruction. A copy would delete the same folder, so sets are
// held by pointer and passed by reference.
struct DataSet {
  std::filesystem::path folder;
  std::vector<std::string> load_files;  // what Load_Borehole_Set reads
  std::vector<std::string> all_files;   // every file of the data set
  ~DataSet() {
    std::error_code ignored;
    // The error_code overload reports a failed removal through its argument instead of throwing
    // out of the destructor.
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};

// Each line ends in CR LF, the last one included; a count of 0 gives an empty string.
std::string Lines(int count, const std::function<std::string(int)>& line) {
  std::string text;
  for (int k = 0; k < count; ++k) text += line(k) + "\r\n";
  return text;
}

void Write(DataSet& set, const std::string& name, const std::string& text, bool loaded) {
  const auto path = (set.folder / name).string();
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // anything reads it. Binary mode keeps the CR LF pairs as given.
  std::ofstream(path, std::ios::binary) << text;
  set.all_files.push_back(path);
  if (loaded) set.load_files.push_back(path);
}

// Holes ZK0001 ...; samples of kinds "1" and "2" only in the last hole, so the legend scan reads
// every sample file.
void Write_Hole(DataSet& set, int i, int holes, bool sparse) {
  // Hole 0 is ZK1000 and hole 499 is ZK1499. Make_Data_Set builds the names in pm.-k with the same
  // formula, so the two must change together.
  const std::string name = "ZK" + std::to_string(1000 + i);
  const auto depth = [](int k) { return std::to_string(k + 1) + ".5"; };
  Write(set, name + ".ZK",
        Lines(7,
              [i](int k) {
                const char* lines[] = {"ZK,2", "75.5,x", "", "", "5,x", "", ""};
                // The third line is computed, 107.25 for hole 7, and takes the place of the empty
                // entry at index 2. The other empty entries become blank lines.
                return k == 2 ? std::to_string(100 + i % 50) + ".25" : std::string(lines[k]);
              }),
        true);
  Write(set, name + ".-c", Lines(kLayers, [&](int k) { return depth(k) + ",qb0" + std::to_string(k % 9); }),
        true);
  // Three lines a record: k / 3 is the same for all three, so the first two repeat the layer's
  // depth and the third holds the value. For k = 3, 4, 5 the lines are 2.5, 2.5 and 5.5.
  Write(set, name + ".-m",
        Lines(3 * kLayers, [&](int k) { return k % 3 == 2 ? std::to_string(k % 200) + ".5" : depth(k / 3); }),
        true);
  const bool last = i == holes - 1;
  Write(set, name + ".-o",
        Lines(3 * kLayers,
              [&](int k) {
                if (k % 3 != 2) return depth(k / 3);
                // In the last hole k = 2 gives S0,1 and k = 5 gives S1,2; from k = 8 on, and in
                // the other holes, the kind is A.
                return "S" + std::to_string(k / 3) + "," + (last && k < 6 ? (k < 3 ? "1" : "2") : "A");
              }),
        true);
  Write(set, name + ".-q", Lines(3 * kLayers, [&](int k) { return k % 3 == 2 ? "12" : depth(k / 3); }), true);
  Write(set, name + ".-l", "3.5,2023年5月\r\n", true);
  // A sparse hole stops here with six files; a full one has eleven.
  if (sparse) return;
  Write(set, name + ".-b", Lines(kLayers, [&](int k) { return depth(k) + ",Q" + std::to_string(k % 4); }),
        true);
  Write(set, name + ".-g", Lines(kLayers, [&](int k) { return depth(k) + "," + std::to_string(k % 6); }),
        true);
  // This file and the two after it are read by Read_Drawing_Files, not counted as part of the
  // load, hence the false flag.
  Write(set, name + ".-n", Lines(3 * kLayers, [&](int k) { return k % 3 == 2 ? "2.5E-5" : depth(k / 3); }),
        false);
  Write(set, name + ".-e", "T,T\r\n" + Lines(kLayers, [&](int k) { return depth(k) + ",0.9"; }), false);
  Write(set, name + ".-f", "0,0\r\n" + Lines(kLayers, [&](int k) { return depth(k) + ",80"; }), false);
}

void Make_Data_Set(DataSet& set, int holes, bool sparse) {
  // Process id, hole count and variant in the name keep parallel runs and different sets apart. A
  // leftover folder of the same name is cleared first, so no old file joins the set.
  set.folder =
      std::filesystem::temp_directory_path() / ("vever_bench_data_" + std::to_string(::getpid()) + "_" +
                                                std::to_string(holes) + (sparse ? "_sparse" : "_full"));
  std::filesystem::remove_all(set.folder);
  std::filesystem::create_directories(set.folder);
  // Three lines a hole: hole 1 has k = 3, 4, 5 and gets ZK1001, 20 and 25.
  Write(set, "pm.-k",
        Lines(3 * holes,
              [](int k) { return k % 3 == 0 ? "ZK" + std::to_string(1000 + k / 3) : std::to_string(k * 5); }),
        true);
  for (int i = 0; i < holes; ++i) Write_Hole(set, i, holes, sparse);
}

const DataSet& Set_Of(int holes, bool sparse) {
  static std::map<std::pair<int, bool>, std::unique_ptr<DataSet>> sets;
  auto& set = sets[{holes, sparse}];
  if (!set) {
    set = std::make_unique<DataSet>();
    Make_Data_Set(*set, holes, sparse);
  }
  return *set;
}
const DataSet& Full_Set(const benchmark::State& state) {
  return Set_Of(static_cast<int>(state.range(0)), false);
}
const DataSet& Sparse_Set(const benchmark::State& state) {
  return Set_Of(static_cast<int>(state.range(0)), true);
}

// A file that cannot be opened adds nothing to the total.
std::size_t Read_Bytes(const std::vector<std::string>& files) {
  std::size_t total = 0;
  std::string buffer;
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    buffer.assign(std::istreambuf_iterator<char>(in), {});
    total += buffer.size();
  }
  return total;
}

struct Session {
  base::RecordingUi ui;
  base::SettingsStore settings{"/nonexistent/vever_bench.ini"};
  cadhost::HeadlessHost host;
  // Members are initialised in declaration order, so ctx has to stay below the three objects it is
  // given.
  context::Context ctx{ui, settings, host};
  explicit Session(const DataSet& set) {
    // The base path carries no extension; the generated file beside it is pm.-k. These fields are
    // set by hand because no profile file is read here.
    ctx.pm_base = (set.folder / "pm").string();
    ctx.zk_dir = set.folder.string();
    ctx.profile.h_scale = 1;
  }
};

// What the drawing steps read of each hole: the layers in four steps (depth labels and the three
// of the lithology fill), every other file once.
void Read_Drawing_Files(context::Context& ctx) {
  // The hole count comes from the context, so Load calls this only after Load_Borehole_Set. Each
  // hole costs eleven reads, four of them of the same .-c file.
  for (int i = 0; i < ctx.boreholes.Hole_Count(); ++i) {
    for (int step = 0; step < 4; ++step)
      benchmark::DoNotOptimize(data::Read_Intervals(data::Hole_File(ctx, i, ".-c")));
    benchmark::DoNotOptimize(
        data::Read_Intervals(data::Hole_File(ctx, i, ".-g"), {.skip_incomplete = false}));
    for (const char* ext : {".-m", ".-n", ".-q", ".-o"}) {
      benchmark::DoNotOptimize(data::Read_Three_Line_Records(data::Hole_File(ctx, i, ext)));
    }
    benchmark::DoNotOptimize(data::Read_Run_File(data::Hole_File(ctx, i, ".-e")));
    benchmark::DoNotOptimize(data::Read_Run_File(data::Hole_File(ctx, i, ".-f")));
  }
}

void Raw_Bytes(benchmark::State& state, const DataSet& set, bool every_file) {
  std::size_t bytes = 0;
  for (auto _ : state) bytes = Read_Bytes(every_file ? set.all_files : set.load_files);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

// The load (and with every_file the drawing's reads) in one command, with or without its cache.
void Load(benchmark::State& state, const DataSet& set, bool every_file, bool cached) {
  Session session(set);
  for (auto _ : state) {
    // The scope opens and closes inside the iteration, so each pass stands for one command and
    // pays for its own cache. Without cached the optional stays empty.
    std::optional<base::ReadCacheScope> command;
    if (cached) command.emplace(session.ctx.read_cache);
    if (!data::Load_Borehole_Set(session.ctx)) state.SkipWithError("load failed");
    if (every_file) Read_Drawing_Files(session.ctx);
  }
  const auto& files = every_file ? set.all_files : set.load_files;
  // Measured after the loop, so this reading is not timed. Each file counts once however often the
  // load opened it, which keeps the rate comparable with Raw_Bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(Read_Bytes(files)) * state.iterations());
}

void BM_Raw_Bytes_Of_Load(benchmark::State& s) { Raw_Bytes(s, Full_Set(s), false); }
void BM_Load_Borehole_Set(benchmark::State& s) { Load(s, Full_Set(s), false, true); }
void BM_Load_Borehole_Set_Without_Cache(benchmark::State& s) { Load(s, Full_Set(s), false, false); }
void BM_Raw_Bytes_Of_Every_File(benchmark::State& s) { Raw_Bytes(s, Full_Set(s), true); }
void BM_Load_And_Read_Every_File(benchmark::State& s) { Load(s, Full_Set(s), true, true); }
void BM_Load_And_Read_Every_File_Without_Cache(benchmark::State& s) { Load(s, Full_Set(s), true, false); }
void BM_Raw_Bytes_Of_Sparse_Load(benchmark::State& s) { Raw_Bytes(s, Sparse_Set(s), false); }
void BM_Load_Sparse_Borehole_Set(benchmark::State& s) { Load(s, Sparse_Set(s), false, true); }
void BM_Load_Sparse_Borehole_Set_Without_Cache(benchmark::State& s) { Load(s, Sparse_Set(s), false, false); }

// One macro gives all benchmarks the same hole counts, so every load has a raw reference of equal
// size.
#define HOLES(bench) BENCHMARK(bench)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)
HOLES(BM_Raw_Bytes_Of_Load);
HOLES(BM_Load_Borehole_Set);
HOLES(BM_Load_Borehole_Set_Without_Cache);
HOLES(BM_Raw_Bytes_Of_Every_File);
HOLES(BM_Load_And_Read_Every_File);
HOLES(BM_Load_And_Read_Every_File_Without_Cache);
HOLES(BM_Raw_Bytes_Of_Sparse_Load);
HOLES(BM_Load_Sparse_Borehole_Set);
HOLES(BM_Load_Sparse_Borehole_Set_Without_Cache);

}  // namespace

BENCHMARK_MAIN();
