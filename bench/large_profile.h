/*
 * Writes a synthetic drilling profile to a temporary folder, with text files computed from the
 * hole and line numbers, so equal hole counts give equal input. The_Profile builds a Profile on
 * the first request for a count, and its constructor writes the profile files, then the files of
 * each hole, then the support folder. A Session points a new context at those files and opens the
 * drawing session, after which Draw_One_Pass runs the command on it. The Profile deletes its
 * folder when destroyed, so it must outlive the sessions that use it.
 */
#pragma once
// The large generated profile of the one-pass and the data-check benchmarks: 500 holes (or any
// count) with 40 layers each and every per-hole file (every tenth hole a CPT hole), its support
// folder with the patterns, linetypes and blocks it uses. Generated once per hole count and kept
// for the run.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/read_cache.h"
#include "base/settings_store.h"
#include "base/ui.h"
#include "borehole/borehole_commands.h"
#include "cadhost/automation/automation.h"
#include "cadhost/dxf/dxf_writer.h"
#include "cadhost/model/drawing.h"
#include "cadhost/session.h"
#include "context/context.h"
#include "draw/profile_session.h"

namespace vever::bench {

namespace fs = std::filesystem;

// Tied to the literals in Write_Hole: 40 layers of 2 m reach the depth of 80 in the .ZK file, and
// 160 readings at 0.5 m span the same depth. Change them together.
constexpr int kLayers = 40;
constexpr int kCodes = 8;

// Calls line with 0 to count - 1 and ends each result with CRLF, the last one too; a count of 0
// gives an empty text.
inline std::string Lines(int count, const std::function<std::string(int)>& line) {
  std::string text;
  for (int k = 0; k < count; ++k) text += line(k) + "\r\n";
  return text;
}

// Replaces a file that exists. Binary mode keeps the CRLF ends from Lines as they are on any
// platform.
inline void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Cycles through qb01 to qb08, so k = 8 gives qb01 again. The literal "0" keeps the number at two
// digits only while kCodes is below 10.
inline std::string Code(int k) { return "qb0" + std::to_string(k % kCodes + 1); }

// Holes 20 m apart, each 80 m deep in layers of 2 m; a three-line record per 2 m test interval.
inline void Write_Hole(const fs::path& zk, int i) {
  // Must match the names the Profile constructor lists in P.-k, since this is the file name of the
  // hole.
  const std::string name = "ZK" + std::to_string(1000 + i);
  const bool cpt = i % 10 == 5;
  // Lower end of 2 m interval k: 0 gives "2", 39 gives "80".
  const auto bottom = [](int k) { return std::to_string(2 * (k + 1)); };
  const auto record = [&](int count, const std::string& value) {
    return Lines(3 * count, [&](int k) {
      return k % 3 == 0 ? std::to_string(2 * (k / 3)) : k % 3 == 1 ? bottom(k / 3) + ".0" : value;
    });
  };
  Write(zk / (name + ".ZK"), Lines(7, [&](int k) {
          const std::string lines[] = {
              name + (cpt ? ",6" : ",1"), "80", std::to_string(100 + i % 7), "", "20", "", ""};
          return lines[k];
        }));
  // Adding i shifts the cycle by one code per hole, so neighbouring holes differ at the same
  // depth: hole 0 starts with qb01, hole 1 with qb02.
  Write(zk / (name + ".-c"), Lines(kLayers, [&](int k) { return bottom(k) + "," + Code(k + i); }));
  // Depths 6, 18 and on to 66, each with one character of the literal; its six characters limit
  // the count to 6.
  Write(zk / (name + ".-g"),
        Lines(6, [&](int k) { return std::to_string(6 + 12 * k) + "," + std::string(1, "f54321"[k]); }));
  // Ten intervals end at 20 m; the twenty of .-m and .-n below end at 40 m.
  Write(zk / (name + ".-o"), record(10, "S1," + std::string(i % 2 ? "1" : "2")));
  Write(zk / (name + ".-q"), record(10, "12"));
  Write(zk / (name + ".-l"), "3.5,2023年5月\r\n");
  Write(zk / (name + ".-m"), record(20, "3.2"));
  Write(zk / (name + ".-n"), record(20, "2.5E-5"));
  Write(zk / (name + ".-e"), "T,T\r\n" + Lines(kLayers, [&](int k) { return bottom(k) + ",1.8"; }));
  Write(zk / (name + ".-f"), "0,0\r\n" + Lines(kLayers, [&](int k) { return bottom(k) + ",65"; }));
  if (!cpt) return;
  // Depths run from 0 to 79.5 and the values cycle from 2 to 10; .-j1 repeats the same depths with
  // values from 20 to 59, so the two files pair line by line.
  Write(zk / (name + ".-j"),
        Lines(160, [](int k) { return std::to_string(k * 0.5) + "," + std::to_string(2 + k % 9); }));
  Write(zk / (name + ".-j1"),
        Lines(160, [](int k) { return std::to_string(k * 0.5) + "," + std::to_string(20 + k % 40); }));
}

// A drawing with a single three-point mark; the handle comes from the drawing that will hold it.
inline cadhost::Drawing Block_Drawing() {
  cadhost::Drawing block;
  cadhost::LwPolyline mark;
  mark.props.handle = block.New_Handle();
  mark.vertices = {{{-1, 0}}, {{0, 1}}, {{1, 0}}};
  block.model_space.push_back(mark);
  return block;
}

// Owns its folder on disk, which is why The_Profile holds it by pointer and hands out references,
// not copies.
struct Profile {
  fs::path folder;
  explicit Profile(int holes) {
    // The process id and the hole count keep parallel runs and different sizes in separate
    // folders.
    folder = fs::temp_directory_path() /
             ("vever_one_pass_" + std::to_string(::getpid()) + "_" + std::to_string(holes));
    // A folder kept by an earlier process with the same id would otherwise mix its files with the
    // new ones.
    fs::remove_all(folder);
    const fs::path zk = folder / "zk";
    Write(folder / "P.PM", Lines(16, [](int k) {
            const char* lines[] = {"大型剖面", "基准", "",    "",      "", "",   "1000", "200",
                                   "110",      "0",    "0,0", "10000", "", "20", "",     ""};
            return std::string(lines[k]);
          }));
    // Three lines per hole: name, position and "-". Hole 1 gives ZK1001, 30 and "-".
    Write(folder / "P.-k", Lines(3 * holes, [](int k) {
            return k % 3 == 0   ? "ZK" + std::to_string(1000 + k / 3)
                   : k % 3 == 1 ? std::to_string(10 + 20 * (k / 3))
                                : "-";
          }));
    // The second number repeats the 100 + i % 7 of the .ZK files, so point k and hole k agree in
    // it; P.-f2 stays lower, at 80 to 84.
    Write(folder / "P.-d0",
          Lines(holes, [](int k) { return std::to_string(20 * k) + "," + std::to_string(100 + k % 7); }));
    Write(folder / "P.-f2",
          Lines(holes, [](int k) { return std::to_string(20 * k) + "," + std::to_string(80 + k % 5); }));
    for (int i = 0; i < holes; ++i) Write_Hole(zk, i);
    // Uses the same Code as the layers, so each code a layer names has its pattern file.
    for (int k = 0; k < kCodes; ++k) {
      Write(folder / "sys" / "pat" / (Code(k) + ".pat"),
            "*" + Code(k) + ",generated\r\n45, 0,0, 0,2\r\n135, 0,0, 0,4, 1,-1\r\n");
    }
    Write(folder / "sys" / "lin" / "acad.lin", "*DASHED,Dashed\r\nA,.5,-.25\r\n");
    Write(folder / "sys" / "lin" / "revuruv.lin", "*Qfhx,fh\r\nA,4,-1.5\r\n");
    const cadhost::Drawing block = Block_Drawing();
    // Save_Dxf is given a bare path here, without the folder creation that Write does.
    fs::create_directories(folder / "sys" / "tq");
    for (const char* name : {"QYA2", "QYB2", "KR_BG_1", "KR_GC_H"}) {
      if (!cadhost::Save_Dxf(block, (folder / "sys" / "tq" / (std::string(name) + ".dxf")).string())) {
        throw std::runtime_error(std::string("cannot write the block ") + name);
      }
    }
  }
  // With VEVER_BENCH_KEEP_PROFILE set the folder stays, for timing `vever run` on the same data.
  ~Profile() {
    // An empty value counts as unset.
    if (const char* keep = std::getenv("VEVER_BENCH_KEEP_PROFILE"); keep && *keep) {
      std::fprintf(stderr, "kept the profile in %s\n", folder.string().c_str());
      return;
    }
    // The overload with an error code does not throw on a failed removal, which in a destructor
    // would end the program.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

// Generated once per hole count and kept for the run.
inline const Profile& The_Profile(int holes) {
  // Destroyed at normal program exit, which is when the folders are removed.
  static std::map<int, std::unique_ptr<Profile>> profiles;
  auto& profile = profiles[holes];
  // The slot is also null after a constructor that threw, so the next call tries again.
  if (!profile) profile = std::make_unique<Profile>(holes);
  return *profile;
}

// A fresh process state, as the command line makes it, pointed at the generated profile.
struct Session {
  // The context is constructed from these three members, so they must stay declared before it.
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
    // Needs the session opened on the line above, as acad_app is dereferenced here. The assignment
    // replaces the whole list of support paths.
    ctx.session.acad_app->Preferences().support_paths = {(p.folder / "sys" / "pat").string(),
                                                         (p.folder / "sys" / "lin").string()};
  }
  // "一次绘图" as the command runs it: every file read once (the command's read cache).
  void Draw_One_Pass() {
    // The cache scope ends with this method; calling borehole::Click_Command1 directly runs the
    // command without it.
    const base::ReadCacheScope reads(ctx.read_cache);
    borehole::Click_Command1(ctx);
  }
};

}  // namespace vever::bench
