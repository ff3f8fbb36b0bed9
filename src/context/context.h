#pragma once
// The process-wide state: controls, shared records, session objects and diagnostics.
#include <memory>
#include <string>
#include <vector>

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
  std::string file;
  bool operator==(const Diagnostic&) const = default;
};

class Context {
 public:
  Context(base::Ui& ui, base::SettingsStore& settings, cadhost::CadHost& host);
  Context(const Context&) = delete;  // the session reports into this very object
  Context& operator=(const Context&) = delete;

  base::Ui& ui;
  base::SettingsStore& settings;

  ControlState controls;           // frm_KR_pmt and WriteDc, as the windows open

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

  std::vector<Diagnostic> diagnostics;
  void Record_Diagnostic(std::string step, std::string reason, std::string file = {});

  // Folders of the support library: the override when set, else the setting "syspath" (no
  // trailing separator) and "tqpath" (with one), "\" read as "/".
  std::string Sys_Path() const;
  std::string Tq_Path() const;
  std::string sys_path_override;
  std::string tq_path_override;
  // The installed support library, searched after the syspath folder (support_paths.h).
  std::string support_library;
};

}  // namespace vever::context
