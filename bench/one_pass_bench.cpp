// The one-pass drawing ("一次绘图") of a large generated profile, from reading the files to the
// written DXF: 500 holes with 40 layers each and every per-hole file (every tenth hole a CPT
// hole). The DXF write alone, the reading alone and a tenth of the profile run as references in
// the same program, so the figures show where the time goes. peak_rss_MB is the process's peak
// so far: the 500-hole run comes first.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <sstream>
#include <string>

#include <unistd.h>

#include "base/settings_store.h"
#include "base/ui.h"
#include "borehole/borehole_commands.h"
#include "cadhost/automation/automation.h"
#include "cadhost/dxf/dxf_writer.h"
#include "cadhost/session.h"
#include "context/context.h"
#include "data/borehole_set.h"
#include "data/profile_file.h"
#include "draw/profile_session.h"

namespace {

using namespace vever;
namespace fs = std::filesystem;

constexpr int kLayers = 40;
constexpr int kCodes = 8;

std::string Lines(int count, const std::function<std::string(int)>& line) {
  std::string text;
  for (int k = 0; k < count; ++k) text += line(k) + "\r\n";
  return text;
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string Code(int k) { return "qb0" + std::to_string(k % kCodes + 1); }

// Holes 20 m apart, each 80 m deep in layers of 2 m; a three-line record per 2 m test interval.
void Write_Hole(const fs::path& zk, int i) {
  const std::string name = "ZK" + std::to_string(1000 + i);
  const bool cpt = i % 10 == 5;
  const auto bottom = [](int k) { return std::to_string(2 * (k + 1)); };
  const auto record = [&](int count, const std::string& value) {
    return Lines(3 * count, [&](int k) { return k % 3 == 0 ? std::to_string(2 * (k / 3)) : k % 3 == 1 ? bottom(k / 3) + ".0" : value; });
  };
  Write(zk / (name + ".ZK"), Lines(7, [&](int k) {
          const std::string lines[] = {name + (cpt ? ",6" : ",1"), "80", std::to_string(100 + i % 7), "", "20", "", ""};
          return lines[k];
        }));
  Write(zk / (name + ".-c"), Lines(kLayers, [&](int k) { return bottom(k) + "," + Code(k + i); }));
  Write(zk / (name + ".-g"), Lines(6, [&](int k) { return std::to_string(6 + 12 * k) + "," + std::string(1, "f54321"[k]); }));
  Write(zk / (name + ".-o"), record(10, "S1," + std::string(i % 2 ? "1" : "2")));
  Write(zk / (name + ".-q"), record(10, "12"));
  Write(zk / (name + ".-l"), "3.5,2023年5月\r\n");
  Write(zk / (name + ".-m"), record(20, "3.2"));
  Write(zk / (name + ".-n"), record(20, "2.5E-5"));
  Write(zk / (name + ".-e"), "T,T\r\n" + Lines(kLayers, [&](int k) { return bottom(k) + ",1.8"; }));
  Write(zk / (name + ".-f"), "0,0\r\n" + Lines(kLayers, [&](int k) { return bottom(k) + ",65"; }));
  if (!cpt) return;
  Write(zk / (name + ".-j"), Lines(160, [](int k) { return std::to_string(k * 0.5) + "," + std::to_string(2 + k % 9); }));
  Write(zk / (name + ".-j1"), Lines(160, [](int k) { return std::to_string(k * 0.5) + "," + std::to_string(20 + k % 40); }));
}

cadhost::Drawing Block_Drawing() {
  cadhost::Drawing block;
  cadhost::LwPolyline mark;
  mark.props.handle = block.New_Handle();
  mark.vertices = {{{-1, 0}}, {{0, 1}}, {{1, 0}}};
  block.model_space.push_back(mark);
  return block;
}

struct Profile {
  fs::path folder;
  explicit Profile(int holes) {
    folder = fs::temp_directory_path() /
             ("vever_one_pass_" + std::to_string(::getpid()) + "_" + std::to_string(holes));
    fs::remove_all(folder);
    const fs::path zk = folder / "zk";
    Write(folder / "P.PM", Lines(16, [](int k) {
            const char* lines[] = {"大型剖面", "基准", "", "", "", "", "1000", "200", "110", "0", "0,0",
                                   "10000", "", "20", "", ""};
            return std::string(lines[k]);
          }));
    Write(folder / "P.-k", Lines(3 * holes, [](int k) {
            return k % 3 == 0 ? "ZK" + std::to_string(1000 + k / 3) : k % 3 == 1 ? std::to_string(10 + 20 * (k / 3)) : "-";
          }));
    Write(folder / "P.-d0", Lines(holes, [](int k) { return std::to_string(20 * k) + "," + std::to_string(100 + k % 7); }));
    Write(folder / "P.-f2", Lines(holes, [](int k) { return std::to_string(20 * k) + "," + std::to_string(80 + k % 5); }));
    for (int i = 0; i < holes; ++i) Write_Hole(zk, i);
    for (int k = 0; k < kCodes; ++k) {
      Write(folder / "sys" / "pat" / (Code(k) + ".pat"), "*" + Code(k) + ",generated\r\n45, 0,0, 0,2\r\n135, 0,0, 0,4, 1,-1\r\n");
    }
    Write(folder / "sys" / "lin" / "acad.lin", "*DASHED,Dashed\r\nA,.5,-.25\r\n");
    Write(folder / "sys" / "lin" / "revuruv.lin", "*Qfhx,fh\r\nA,4,-1.5\r\n");
    const cadhost::Drawing block = Block_Drawing();
    fs::create_directories(folder / "sys" / "tq");
    for (const char* name : {"QYA2", "QYB2", "KR_BG_1", "KR_GC_H"}) {
      if (!cadhost::Save_Dxf(block, (folder / "sys" / "tq" / (std::string(name) + ".dxf")).string())) {
        throw std::runtime_error(std::string("cannot write the block ") + name);
      }
    }
  }
  ~Profile() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

// Generated once per hole count and kept for the run.
const Profile& The_Profile(int holes) {
  static std::map<int, std::unique_ptr<Profile>> profiles;
  auto& profile = profiles[holes];
  if (!profile) profile = std::make_unique<Profile>(holes);
  return *profile;
}

// A fresh process state, as the command line makes it, pointed at the generated profile.
struct Session {
  base::RecordingUi ui;
  base::SettingsStore settings;
  cadhost::HeadlessHost host;
  context::Context ctx;
  explicit Session(const Profile& p)
      : settings((p.folder / "settings.ini").string()), ctx(ui, settings, host) {
    ctx.controls.Set_Text("txt_zppath", (p.folder / "P.PM").string());
    ctx.controls.Set_Text("txt_zkpath", (p.folder / "zk").string());
    ctx.controls.Set_Checked("Check1(3)", true);
    for (int k : {4, 5, 6, 7, 8, 9}) ctx.controls.Set_Checked("Check2(" + std::to_string(k) + ")", true);
    for (int k : {1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 13, 14, 15}) {
      ctx.controls.Set_Checked("chk_zk(" + std::to_string(k) + ")", true);
    }
    ctx.sys_path_override = (p.folder / "sys").string();
    ctx.tq_path_override = (p.folder / "sys" / "tq").string() + "/";
    draw::Open_Cad_Session(ctx.session, ui);
    ctx.session.acad_app->Preferences().support_paths = {(p.folder / "sys" / "pat").string(),
                                                        (p.folder / "sys" / "lin").string()};
  }
};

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
    borehole::Click_Command1(run.ctx);
    if (!cadhost::Save_Dxf(run.ctx.session.acad_doc->Data(), out)) state.SkipWithError("DXF not written");
    entities = run.ctx.session.acad_doc->Data().model_space.size();
    diagnostics = run.ctx.diagnostics.size();
  }
  state.counters["entities"] = static_cast<double>(entities);
  state.counters["diagnostics"] = static_cast<double>(diagnostics);
  state.counters["dxf_bytes"] = static_cast<double>(fs::file_size(out));
  state.counters["peak_rss_MB"] = Peak_Memory_Mb();
}

// Reference: the drawing of the same profile written alone, to memory and to a file.
void BM_DxfWriteAlone(benchmark::State& state) {
  const Profile& profile = The_Profile(static_cast<int>(state.range(0)));
  Session run(profile);
  borehole::Click_Command1(run.ctx);
  const cadhost::Drawing& drawing = run.ctx.session.acad_doc->Data();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    if (!cadhost::Write_Dxf(drawing, out)) state.SkipWithError("DXF not written");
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

// 500 holes is the profile asked for; 50 shows whether the cost grows in proportion.
BENCHMARK(BM_OnePassToDxf)->Arg(500)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DxfWriteAlone)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadingAlone)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
