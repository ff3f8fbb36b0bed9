#pragma once
// The process-wide state: controls, shared records, session objects and diagnostics.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/read_cache.h"
#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/session.h"
#include "context/control_state.h"
#include "context/records.h"

namespace vever::context {

class CommandRegistry;

struct Diagnostic {
  std::string step;
  std::string reason;
  std::string file;  // of the first occurrence
  int count = 1;     // occurrences within one command
  // Set by Record_Diagnostic_Once: no later diagnostic of the same key is recorded.
  std::string once = {};
  bool operator==(const Diagnostic& other) const {
    return step == other.step && reason == other.reason && file == other.file && count == other.count;
  }
};

class Context {
 public:
  Context(base::Ui& ui, base::SettingsStore& settings, cadhost::CadHost& host);
  Context(const Context&) = delete;  // the session reports into this very object
  Context& operator=(const Context&) = delete;

  base::Ui& ui;
  base::SettingsStore& settings;

  ControlState controls;  // frm_KR_pmt and WriteDc, as the windows open

  // The commands and change handlers the window or the command line runs; clicks and choices
  // made through control_input.h run the handlers found here. May stay null (no handlers).
  const CommandRegistry* commands = nullptr;

  // Profile data
  ProfileState profile;
  PmLines pm_lines;
  std::string pm_base;
  std::string zk_dir;
  BoreholeSet boreholes;
  HoleLegendItems hole_legend_items;

  // Session objects
  cadhost::CadSession session;

  // What the running command has listed and read (each file once per command); in force while a
  // command of the registry runs, empty otherwise.
  base::ReadCache read_cache;

  std::vector<Diagnostic> diagnostics;
  // Within a command, a failure that repeats with the same step and reason (a missing layer hit
  // for every record of every hole) counts on its first diagnostic instead of being listed again.
  void Record_Diagnostic(std::string step, std::string reason, std::string file = {});
  // Records the diagnostic unless one of the same key was recorded before, in any command.
  void Record_Diagnostic_Once(const std::string& key, std::string step, std::string reason,
                              std::string file = {});
  bool Reported_Once(const std::string& key) const;
  // The diagnostics another context recorded for part of this command, as if recorded here in
  // their order: counted on the ones they repeat, left out where their key was reported.
  void Take_Diagnostics(std::vector<Diagnostic> recorded);
  // Where the diagnostics of the running command begin; none outside a command.
  std::optional<std::size_t> command_diagnostics_start;

  // Folders of the support library: the override when set, else the setting "syspath" (no
  // trailing separator) and "tqpath" (with one), "\" read as "/".
  std::string Sys_Path() const;
  std::string Tq_Path() const;
  std::string sys_path_override;
  std::string tq_path_override;
  // The installed support library, searched after the syspath folder (support_paths.h).
  std::string support_library;
  // The title-block boxes were filled by 初始化图签 and may since have been edited: the automatic
  // layout keeps them instead of filling them from the profile again.
  bool title_boxes_initialised = false;
  // Undo steps open around the running command (command_history.h); only the outermost records.
  int open_history_steps = 0;
  // Whether commands become undo steps: always in the window; a script only keeps them when it
  // undoes, so a run of the 500-hole profile does not copy the drawing before every command.
  bool keep_history = true;

 private:
  // The diagnostic of the running command with this step and reason; none outside a command.
  Diagnostic* Repeated_In_Command(const std::string& step, const std::string& reason);
};

// While alive, the diagnostics recorded count per command (see Context::Record_Diagnostic).
class CommandDiagnostics {
 public:
  explicit CommandDiagnostics(Context& ctx);
  ~CommandDiagnostics();
  CommandDiagnostics(const CommandDiagnostics&) = delete;
  CommandDiagnostics& operator=(const CommandDiagnostics&) = delete;

 private:
  Context& ctx_;
  std::optional<std::size_t> outer_start_;
};

}  // namespace vever::context
