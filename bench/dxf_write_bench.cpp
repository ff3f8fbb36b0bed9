// Writing a drawing of one million mixed entities as DXF, against the limit: the same number of
// bytes written to a file through a plain buffered write (with the same flush to disk).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cadhost/dxf/dxf_writer.h"
#include "cadhost/model/drawing.h"

namespace {

using namespace vever::cadhost;

// Saves one large in-memory drawing as DXF, then writes as many bytes through stdio. BM_Save_Dxf
// leaves the file size in dxf_bytes, which BM_Plain_Write needs, so the save has to run first.
// Each benchmark writes its own temporary file and removes it after timing. RatioReporter picks
// both times out of the regular reports and prints their ratio once all runs are done.
constexpr int kEntities = 1'000'000;

Drawing Make_Drawing() {
  Drawing d;
  d.layers.push_back({"地层线", 3, "Continuous"});
  d.layers.push_back({"钻孔", 1, "Continuous"});
  d.linetypes.push_back({"DASHDOT", "Dash dot", {2, -1, 0, -1}});
  BlockDef mark{"KR_GC_H", {0, 0}, {}};
  Circle ring;
  ring.props.handle = d.New_Handle();
  ring.radius = 1;
  mark.entities.push_back(ring);
  d.blocks.push_back(mark);
  d.model_space.reserve(kEntities);
  for (int i = 0; i < kEntities; ++i) {
    // A grid 1000 entities wide; the integer division picks the row. Entity 2503 lies at x = 503 *
    // 12.5 = 6287.5 and y = 2 * 7.25 = 14.5.
    const double x = (i % 1000) * 12.5, y = (i / 1000) * 7.25;
    // The last digit of i sets the mix: 40% texts, 30% polylines, 10% hatches and 20% block
    // references.
    switch (i % 10) {
      case 0:
      case 1:
      case 2:
      case 3: {
        Text t;
        t.props.handle = d.New_Handle();
        t.props.layer = "钻孔";
        // Odd entities get Chinese text and even ones ASCII, so the writer meets both.
        t.text = i % 2 ? "中风化砂岩 ZK" + std::to_string(i) : "Elev. " + std::to_string(y);
        t.insertion = t.alignment_point = {x, y};
        t.halign = HAlign::Center;
        t.height = 3;
        t.width_factor = 0.8;
        t.rotation = i % 4 == 0 ? M_PI / 2 : 0;
        d.model_space.push_back(std::move(t));
        break;
      }
      case 4:
      case 5:
      case 6: {
        LwPolyline p;
        p.props.handle = d.New_Handle();
        p.props.layer = "地层线";
        for (int k = 0; k < 5; ++k)
          p.vertices.push_back({{x + k * 2.5, y + std::sin(k + i) * 3}, 0.2, 0.4, 0});
        d.model_space.push_back(std::move(p));
        break;
      }
      case 7: {
        Hatch h;
        h.props.handle = d.New_Handle();
        h.pattern_name = "CODE12";
        h.pattern_scale = 2;
        h.loops.push_back({{{x, y}, {x + 10, y}, {x + 10, y + 5}, {x, y + 5}}, {}});
        // The offset is perpendicular to the line's 45 degrees and 4 long, since 2.828 squared
        // twice is 16. The second line family mirrors it at 135 degrees.
        h.pattern_lines.push_back({M_PI / 4, {0, 0}, {-2.8284271247461903, 2.8284271247461903}, {}});
        h.pattern_lines.push_back(
            {M_PI * 3 / 4, {0, 0}, {-2.8284271247461903, -2.8284271247461903}, {2, -1}});
        d.model_space.push_back(std::move(h));
        break;
      }
      default: {
        BlockRef r;
        r.props.handle = d.New_Handle();
        // Has to match the name of the block defined at the top, which this reference points to.
        r.block_name = "KR_GC_H";
        r.insertion = {x, y};
        r.x_scale = r.y_scale = 0.5;
        d.model_space.push_back(std::move(r));
      }
    }
  }
  return d;
}

// Built on the first call, ahead of the timing loop, and kept until exit, so it counts towards the
// peak memory printed at the end.
const Drawing& The_Drawing() {
  static const Drawing drawing = Make_Drawing();
  return drawing;
}

std::string Out_Path(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string("vever_bench_") + name + "_" + std::to_string(::getpid()) + ".dxf"))
      .string();
}

// Zero means that BM_Save_Dxf has not run, for example because a filter left it out.
std::uintmax_t dxf_bytes = 0;

void BM_Save_Dxf(benchmark::State& state) {
  const Drawing& drawing = The_Drawing();
  std::string path = Out_Path("dxf");
  for (auto _ : state) {
    auto status = Save_Dxf(drawing, path);
    if (!status.ok) state.SkipWithError(status.message.c_str());
  }
  dxf_bytes = std::filesystem::file_size(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * dxf_bytes));
  state.counters["MB"] = static_cast<double>(dxf_bytes) / 1e6;
  std::filesystem::remove(path);
}

// The limit: as many bytes through stdio's buffered write, flushed to disk like a saved drawing.
void BM_Plain_Write(benchmark::State& state) {
  if (dxf_bytes == 0) {
    state.SkipWithError("runs after BM_Save_Dxf");
    return;
  }
  std::string path = Out_Path("plain");
  std::string chunk(64 * 1024, 'x');
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "wb");
    for (std::uintmax_t left = dxf_bytes; left > 0;) {
      // The last piece may be shorter: 150000 bytes go out as 65536, 65536 and 18928.
      std::size_t n = static_cast<std::size_t>(std::min<std::uintmax_t>(left, chunk.size()));
      std::fwrite(chunk.data(), 1, n, file);
      left -= n;
    }
    // fflush hands stdio's buffer to the system before fsync; the other way round, the tail of the
    // file would miss the sync.
    std::fflush(file);
    ::fsync(fileno(file));
    std::fclose(file);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * dxf_bytes));
  std::filesystem::remove(path);
}

// Benchmarks run in the order they are registered, so this line stays above BM_Plain_Write.
BENCHMARK(BM_Save_Dxf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Plain_Write)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The two times side by side, their ratio and the peak memory of the whole run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Time per iteration in the run's own unit, which is milliseconds only because both
      // benchmarks are registered with kMillisecond.
      double ms = run.GetAdjustedRealTime();
      // Matched as a prefix, since the reported name also carries suffixes for iterations and real
      // time.
      if (run.benchmark_name().find("BM_Save_Dxf") == 0) dxf_ms_ = ms;
      if (run.benchmark_name().find("BM_Plain_Write") == 0) plain_ms_ = ms;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, hence the division by 1024. The ratio prints as 0 when
    // there is no plain write time to divide by.
    std::printf("DXF write %.0f ms, plain write %.0f ms of %.1f MB: ratio %.2f; peak memory %.0f MB\n",
                dxf_ms_, plain_ms_, static_cast<double>(dxf_bytes) / 1e6,
                plain_ms_ > 0 ? dxf_ms_ / plain_ms_ : 0.0, static_cast<double>(usage.ru_maxrss) / 1024.0);
  }

 private:
  double dxf_ms_ = 0, plain_ms_ = 0;
};

}  // namespace

// Written out instead of BENCHMARK_MAIN so that RatioReporter can be passed in.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
