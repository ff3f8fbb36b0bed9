// vever check: the data check of a profile data set, one line per finding in the form compilers
// use (or JSON), exit status 1 when an error was found.
#include "cli/check_command.h"

#include <iostream>
#include <optional>
#include <string>

#include "base/file_lookup.h"
#include "base/numbers.h"
#include "base/settings_store.h"
#include "base/ui.h"
#include "cadhost/automation/automation.h"
#include "check/check_commands.h"
#include "check/finding_text.h"
#include "cli/cli_ui.h"
#include "commands/process_setup.h"
#include "context/context.h"
#include "context/support_paths.h"
#include "data/hole_folder.h"
#include "data/profile_file.h"

namespace vever::cli {

namespace {

// An option that was not given stays empty, so each can take its own fallback later: boreholes the
// profile's folder, settings the default store path, and tolerance whatever Check_Options_Of
// supplies. The profile has no fallback, and Check_Paths rejects a run without one.
struct CheckArguments {
  std::optional<std::string> profile;
  std::optional<std::string> boreholes;
  std::optional<std::string> support;
  std::optional<std::string> settings;
  std::optional<double> tolerance;
  bool json = false;
  bool help = false;
};

void Print_Check_Usage(std::ostream& out) {
  out << "Usage: vever check --profile PM [--boreholes DIR] [--json] [--support DIR]\n"
         "                   [--tolerance M] [--settings FILE]\n"
         "Checks a profile data set before drawing: the .PM file and its point files, the hole list\n"
         "and every per-hole file. Prints one line per finding, FILE:LINE: severity: message [code]\n"
         "(severity error, warning or note), then a summary line.\n"
         "  --profile PM     the profile parameter file\n"
         "  --boreholes DIR  the borehole folder (default: the profile's folder)\n"
         "  --json           print the findings and the summary as JSON\n"
         "  --support DIR    the support library whose pat/ holds the hatch patterns\n"
         "  --tolerance M    metres a collar may differ from terrain line 0 (default: the setting\n"
         "                   [check] collar_tolerance, else 0.5)\n"
         "  --settings FILE  the settings store (syspath and the tolerance)\n"
         "Exit status: 0 no error, 1 errors found, 2 unusable arguments.\n";
}

// Returns an empty string when the arguments are usable, else the reason. --help does not end the
// scan, so "--help --bogus" still reports the unknown argument. An option given twice keeps its
// last value.
std::string Parse_Check_Arguments(const Args& args, CheckArguments& parsed) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
      continue;
    }
    if (arg == "--json") {
      parsed.json = true;
      continue;
    }
    // The options that take text share one path through a pointer to their field. --tolerance has
    // no entry because its value must be parsed as a number, so it passes the next check by name.
    std::optional<std::string>* target = arg == "--profile"     ? &parsed.profile
                                         : arg == "--boreholes" ? &parsed.boreholes
                                         : arg == "--support"   ? &parsed.support
                                         : arg == "--settings"  ? &parsed.settings
                                                                : nullptr;
    if (!target && arg != "--tolerance") return "unknown argument '" + arg + "'";
    if (i + 1 >= args.size()) return arg + " needs a value";
    // The next argument is taken as the value whatever it looks like: "--profile --json" makes
    // "--json" the profile and does not switch JSON on.
    const std::string& value = args[++i];
    if (target) {
      *target = value;
      continue;
    }
    const auto tolerance = base::Strict_Number(value);
    // Written as !(x >= 0) rather than x < 0 so that NaN, which fails every ordered comparison, is
    // rejected too. Zero is accepted.
    if (!tolerance || !(*tolerance >= 0)) return "--tolerance needs a number of metres, not '" + value + "'";
    parsed.tolerance = tolerance;
  }
  return {};
}

// Arguments that name nothing usable.
std::string Check_Paths(const CheckArguments& parsed) {
  if (!parsed.profile) return "--profile PM is needed";
  // The lookup uses the base name with .PM appended, while the message quotes the text as the user
  // typed it.
  if (!data::Find_Data_File(data::Profile_Base(*parsed.profile) + ".PM"))
    return "no profile file " + *parsed.profile;
  if (parsed.boreholes && !base::Folder_Exists(*parsed.boreholes))
    return "no borehole folder " + *parsed.boreholes;
  if (parsed.support && !base::Folder_Exists(*parsed.support)) return "no support folder " + *parsed.support;
  return {};
}

// "a/b.PM" gives "a", and "b.PM" gives "." because it has no slash. "/b.PM" gives "/", since
// cutting at slash 0 would leave an empty path. Separators are normalized first so that one search
// for '/' is enough.
std::string Profile_Folder(const std::string& profile) {
  const std::string path = base::Normalize_Separators(profile);
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The options as the window would take them from a context with these paths and this support.
check::CheckOptions Options_Of(const CheckArguments& parsed) {
  // The context is built on the store, the ui and the host, so these are declared before it and
  // destroyed after it.
  base::SettingsStore settings(parsed.settings.value_or(base::SettingsStore::Default_Path()));
  base::RecordingUi ui;
  cadhost::HeadlessHost host;
  context::Context ctx(ui, settings, host);
  commands::Set_Up_Process(
      ctx, host, {commands::Default_Support_Library(commands::Executable_Folder()), parsed.support});
  // Requires a profile, so Check_Paths must have passed before: the optional is dereferenced here
  // without a test.
  ctx.controls.Set_Text("txt_zppath", *parsed.profile);
  ctx.controls.Set_Text("txt_zkpath", parsed.boreholes.value_or(Profile_Folder(*parsed.profile)));
  check::CheckOptions options = check::Check_Options_Of(ctx);
  // Applied after Check_Options_Of so that the command line wins over the tolerance found there.
  if (parsed.tolerance) options.collar_tolerance = *parsed.tolerance;
  return options;
}

}  // namespace

int Run_Check_Command(const Args& args, std::ostream& out, std::ostream& err) {
  CheckArguments parsed;
  std::string why = Parse_Check_Arguments(args, parsed);
  // Help is answered before Check_Paths, so it needs no profile, but only once the arguments have
  // parsed without an error.
  if (why.empty() && parsed.help) {
    Print_Check_Usage(out);
    return 0;
  }
  if (why.empty()) why = Check_Paths(parsed);
  if (!why.empty()) {
    err << "vever check: " << why << " (see vever check --help)\n";
    return 2;
  }
  const check::Report report = check::Check_Data_Set(Options_Of(parsed));
  if (parsed.json) {
    out << check::Format_Json(report);
  } else {
    // Finding lines go through Terminal_Text because they may quote bytes from the data files. The
    // JSON form is written as Format_Json returns it.
    for (const auto& finding : report.findings)
      out << Terminal_Text(check::Format_Finding_Line(report.root, finding)) << '\n';
    out << check::Format_Summary(report) << '\n';
  }
  // Warnings and notes alone leave the status at 0.
  return check::Count_Severities(report.findings).errors > 0 ? 1 : 0;
}

int Run_Check_Command(const Args& args) { return Run_Check_Command(args, std::cout, std::cerr); }

}  // namespace vever::cli
