/*
 * Holds the diagnostics list and decides whether a failure becomes a new entry or raises the count
 * of an earlier one. Repeats are merged within the running command, from the position
 * CommandDiagnostics stores, while keys from Record_Diagnostic_Once are searched for in the whole
 * list. The support folders are resolved here too, with an override going before the setting.
 */
#include "context/context.h"

#include <algorithm>

#include "base/file_lookup.h"
#include "context/main_window_state.h"

namespace vever::context {

Context::Context(base::Ui& ui_in, base::SettingsStore& settings_in, cadhost::CadHost& host)
    : ui(ui_in), settings(settings_in), controls(Build_Default_Controls()) {
  session.host = &host;
  // What the session helpers ignore still tells the user why something is missing.
  session.report_failure = [this](const std::string& step, const std::string& reason) {
    Record_Diagnostic(step, reason);
  };
}

Diagnostic* Context::Repeated_In_Command(const std::string& step, const std::string& reason) {
  if (!command_diagnostics_start) return nullptr;
  // Starts at the running command's first entry, so the same failure in an earlier command stays
  // separate. The file is not compared; the merged entry keeps the first one.
  for (std::size_t i = *command_diagnostics_start; i < diagnostics.size(); ++i) {
    if (diagnostics[i].step == step && diagnostics[i].reason == reason) return &diagnostics[i];
  }
  return nullptr;
}

void Context::Record_Diagnostic(std::string step, std::string reason, std::string file) {
  if (Diagnostic* seen = Repeated_In_Command(step, reason)) {
    ++seen->count;
    return;
  }
  diagnostics.push_back({std::move(step), std::move(reason), std::move(file)});
}

void Context::Record_Diagnostic_Once(const std::string& key, std::string step, std::string reason,
                                     std::string file) {
  if (Reported_Once(key)) return;
  const std::size_t before = diagnostics.size();
  Record_Diagnostic(std::move(step), std::move(reason), std::move(file));
  // A merged repeat adds no entry, and back() could then be an unrelated diagnostic, so the key is
  // stored only when the list has grown.
  if (diagnostics.size() > before) diagnostics.back().once = key;
}

bool Context::Reported_Once(const std::string& key) const {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [&](const Diagnostic& d) { return d.once == key; });
}

void Context::Take_Diagnostics(std::vector<Diagnostic> recorded) {
  for (Diagnostic& d : recorded) {
    if (!d.once.empty() && Reported_Once(d.once)) continue;
    if (Diagnostic* seen = Repeated_In_Command(d.step, d.reason)) {
      // Adds the whole count: an entry seen 3 times here and 2 times in the other context ends at
      // 5.
      seen->count += d.count;
    } else {
      diagnostics.push_back(std::move(d));
    }
  }
}

CommandDiagnostics::CommandDiagnostics(Context& ctx)
    : ctx_(ctx), outer_start_(ctx.command_diagnostics_start) {
  // A nested scope counts from its own start, and its destructor puts the outer start back.
  ctx_.command_diagnostics_start = ctx_.diagnostics.size();
}

CommandDiagnostics::~CommandDiagnostics() { ctx_.command_diagnostics_start = outer_start_; }

std::string Context::Sys_Path() const {
  if (!sys_path_override.empty()) return base::Normalize_Separators(sys_path_override);
  return base::Normalize_Separators(settings.Get_Value("yxmx", "syspath"));
}

std::string Context::Tq_Path() const {
  if (!tq_path_override.empty()) return base::Normalize_Separators(tq_path_override);
  return base::Normalize_Separators(settings.Get_Value("Yxmx", "tqpath"));
}

}  // namespace vever::context
