#pragma once
// What the fuzz programs that need files or a drawing session share: a scratch folder in memory,
// made once per process, and a fresh Context per input on a headless host with the bundled
// support library, as the command line sets one up.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "commands/process_setup.h"
#include "context/context.h"
#include "context/main_window_state.h"
#include "draw/profile_session.h"
#include "scratch_folder.h"

namespace vever::fuzzing {

// An invariant of a fuzz program: when it fails, the report names it before the abort.
inline void Check_At(bool condition, const char* text, const char* file, int line) {
  if (condition) return;
  std::fprintf(stderr, "%s:%d: invariant failed: %s\n", file, line, text);
  std::abort();
}
#define FUZZ_CHECK(condition) ::vever::fuzzing::Check_At((condition), #condition, __FILE__, __LINE__)

inline void Write_File(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good());
}

// An empty folder of that name inside the scratch folder.
inline std::filesystem::path Fresh_Folder(const std::string& name) {
  const std::filesystem::path folder = Scratch_Folder() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// A Context as the command line has it before its first command: the command table, the support
// library of the build tree, the start-up values, an open drawing session. One per input, so no
// drawing or setting carries over.
struct Session {
  Session() : settings(Fresh_Settings_Path()), ctx(ui, settings, host) {
    const std::string program_folder = commands::Executable_Folder();
    const std::string library = commands::Default_Support_Library(program_folder);
    static const bool library_found = Check_Support_Library(library);
    (void)library_found;
    commands::Set_Up_Process(ctx, host, {library, std::nullopt});
    context::Restore_Start_Up_Values(ctx, program_folder);
    draw::Open_Cad_Session(ctx.session, ui);
    FUZZ_CHECK(ctx.session.acad_doc != nullptr);
  }

  // A copy of the programs without the build's support library beside them would draw every
  // data set without its blocks, hatch patterns and linetypes, and fuzz only the paths of their
  // absence: the program stops before its first input instead.
  static bool Check_Support_Library(const std::string& library) {
    if (std::filesystem::is_directory(library)) return true;
    std::fprintf(stderr,
                 "no support library at %s: a copy of the programs needs the build's support/library "
                 "beside its CMakeCache.txt (see fuzz/README.md)\n",
                 library.c_str());
    std::_Exit(2);
  }

  static std::string Fresh_Settings_Path() {
    const std::filesystem::path path = Scratch_Folder() / "settings.ini";
    std::filesystem::remove(path);
    return path.string();
  }

  base::RecordingUi ui;
  base::SettingsStore settings;
  cadhost::HeadlessHost host;
  context::Context ctx;
};

}  // namespace vever::fuzzing
