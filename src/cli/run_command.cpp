/*
 * Runs a scripted session of the window without showing it. The arguments are parsed, then
 * resolved and checked against a scratch context, so that most mistakes are reported before any
 * command has run. A second context then takes the steps in the order given, after which the
 * requested control values are printed and the drawing is written. Status 2 stands for unusable
 * arguments, a refused step or a file that cannot be opened or written; status 1 for a command
 * that threw, a profile that failed before output, or problems under --strict.
 */
#include "cli/run_command.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "base/file_lookup.h"
#include "base/settings_store.h"
#include "base/thread_limit.h"
#include "cadhost/automation/automation.h"
#include "cadhost/automation/pick_source.h"
#include "cadhost/dxf/dxf_writer.h"
#include "cli/cli_ui.h"
#include "cli/run_options.h"
#include "commands/process_setup.h"
#include "context/command_history.h"
#include "context/control_input.h"
#include "context/main_window_state.h"
#include "data/profile_file.h"
#include "render/drawing_files.h"

namespace vever::cli {

namespace {

using base::Status;

int Usage_Error(std::ostream& err, const std::string& why) {
  err << "vever run: " << why << " (see vever run --help)\n";
  return 2;
}

// Controls given by caption become control names.
std::string Resolve_Captions(RunOptions& options, const context::ControlState& controls) {
  // Must run before Check_Arguments and the steps, which look controls up by name. Returns an
  // empty string, or the message for the first control that cannot be resolved.
  for (RunStep& step : options.steps) {
    if (step.kind != RunStep::Kind::SetValue && step.kind != RunStep::Kind::SelectItem) continue;
    // Copied because step.name is also where the result goes; reading and writing the same string
    // would let the lookup overwrite its own input.
    const std::string given = step.name;
    if (const Status found = context::Resolve_Control(controls, given, step.name); !found)
      return found.message;
  }
  for (ShowRequest& show : options.shows) {
    const std::string given = show.control;
    if (const Status found = context::Resolve_Control(controls, given, show.control); !found)
      return "--show: " + found.message;
  }
  return {};
}

// These two are carried out by Runner itself and not looked up in the registry, so both the check
// and the run must test for them first.
bool Is_History_Command(const std::string& name) { return name == "undo" || name == "redo"; }

bool Is_Setting(const RunStep& step) {
  return step.kind == RunStep::Kind::SetValue || step.kind == RunStep::Kind::SelectItem;
}

// The caption of the undo step of a run of --set arguments: the controls they set.
std::string Settings_Caption(const std::vector<RunStep>& steps, std::size_t first) {
  // Setting A and B and then running a command gives "设置 A B": the caption stops at the first step
  // that is not a setting. Names are the resolved ones, not the captions typed.
  std::string caption = "设置";
  for (std::size_t i = first; i < steps.size() && Is_Setting(steps[i]); ++i) caption += " " + steps[i].name;
  return caption;
}

// Everything that can be checked before the first command runs: command names, control names and
// values that no state of the window would accept.
std::string Check_Arguments(const RunOptions& options, const context::CommandRegistry& registry,
                            context::Context& scratch) {
  for (const RunStep& step : options.steps) {
    Status status;
    switch (step.kind) {
      case RunStep::Kind::Command:
        if (!Is_History_Command(step.name) && !registry.Find(step.name))
          return "unknown command '" + step.name + "'";
        break;
      case RunStep::Kind::SetValue:
        // Values are really set, on the scratch context's controls, so a later setting is checked
        // with the earlier ones in place.
        status = context::Set_Control_Value(scratch, step.name, step.value);
        break;
      case RunStep::Kind::SelectItem: {
        int index = 0;
        // Only confirms that the control has an index. Whether the wanted item exists is found out
        // when the step runs, as commands before it may change the list.
        status = context::Control_Index(scratch, step.name, index);
        break;
      }
      default:
        break;
    }
    if (!status) return status.message;
  }
  // Reads each requested value once and discards it, so that a control without a readable value is
  // reported now and not after the run.
  for (const ShowRequest& show : options.shows) {
    int index = 0;
    std::string text;
    const Status status = show.index ? context::Control_Index(scratch, show.control, index)
                                     : context::Control_Value_Text(scratch, show.control, text);
    if (!status) return "--show: " + status.message;
  }
  if (options.support && !base::Folder_Exists(*options.support))
    return "--support: no folder " + *options.support;
  return {};
}

// Carries out the steps on the real context. It keeps references to everything it is given, so
// those objects must outlive it. Picks and answers are only queued when their step comes, so they
// must stand before the command that uses them.
class Runner {
 public:
  Runner(const RunOptions& options, context::Context& ctx, CliUi& ui, cadhost::ScriptedPickSource& picks,
         std::ostream& err)
      : options_(options), ctx_(ctx), ui_(ui), picks_(picks), err_(err) {}

  // 0 when every step ran; otherwise the exit status, the reason already printed.
  // Settings given one after another are one undo step, whatever their handlers draw.
  int Run_Steps() {
    const std::vector<RunStep>& steps = options_.steps;
    // History is kept only when the steps contain undo or redo. This has to be decided before the
    // first step, because the steps to be undone come earlier than the undo.
    ctx_.keep_history = std::any_of(steps.begin(), steps.end(), [](const RunStep& step) {
      return step.kind == RunStep::Kind::Command && Is_History_Command(step.name);
    });
    // Open while consecutive settings run. Set A, set B, a command, set C makes two such steps:
    // the first covers A and B, the second C.
    std::optional<context::CommandStep> settings;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (!Is_Setting(steps[i])) {
        // Closes the settings step before the next step runs, so that a command's work, or an
        // undo, does not fall inside it. A queued pick or answer ends the run of settings too.
        settings.reset();
      } else if (!settings) {
        settings.emplace(ctx_, Settings_Caption(steps, i), context::CommandStep::Kind::Setting);
      }
      const int status = Run_Step(steps[i]);
      // The first failing step ends the run; leaving the function also closes an open settings
      // step.
      if (status != 0) return status;
    }
    return 0;
  }

 private:
  int Run_Step(const RunStep& step) {
    Status status;
    switch (step.kind) {
      case RunStep::Kind::Command:
        return Run_Command(step.name);
      case RunStep::Kind::SetValue:
        status = context::Set_Control_Value(ctx_, step.name, step.value);
        break;
      case RunStep::Kind::SelectItem:
        status = context::Select_Control_Item(ctx_, step.name, step.index);
        break;
      case RunStep::Kind::Pick:
        picks_.Queue_Point(step.point);
        break;
      case RunStep::Kind::CancelPick:
        picks_.Queue_Cancel();
        break;
      case RunStep::Kind::Answer:
        ui_.Queue_Answer(step.value);
        break;
      case RunStep::Kind::Yes:
        ui_.Queue_Yes_No(true);
        break;
      case RunStep::Kind::No:
        ui_.Queue_Yes_No(false);
        break;
    }
    // Steps that only queue something leave the status at its default, which counts as success. A
    // control that refuses its value ends the run with 2.
    return status ? 0 : Usage_Error(err_, status.message);
  }

  int Run_Command(const std::string& name) {
    if (Is_History_Command(name)) return Run_History_Command(name);
    // Not tested for null: Check_Arguments has already turned away names that the registry does
    // not know.
    const context::CommandInfo* command = ctx_.commands->Find(name);
    try {
      command->run(ctx_);
    } catch (const std::exception& error) {
      // Commands guard their own steps; reaching here is a fault of the command itself.
      err_ << "vever run: " << name << " failed: " << error.what() << '\n';
      // Diagnostics are not printed on this path; the exception's text is the reason given.
      return 1;
    }
    Print_New_Diagnostics();
    return 0;
  }

  // Undo or redo on the active drawing; with nothing to undo the run goes on, as a CAD program
  // only says so.
  int Run_History_Command(const std::string& name) {
    const bool undo = name == "undo";
    if (!(undo ? context::Undo_Step(ctx_) : context::Redo_Step(ctx_)))
      err_ << "vever run: " << name << ": nothing to " << name << '\n';
    return 0;
  }

  // printed_ counts the diagnostics already written. With 2 printed and 5 now in the list, entries
  // 2, 3 and 4 are added, so nothing is repeated after the next command.
  void Print_New_Diagnostics() {
    if (!options_.verbose) return;
    for (; printed_ < ctx_.diagnostics.size(); ++printed_)
      err_ << "diagnostic: " << Terminal_Text(commands::Diagnostic_Line(ctx_.diagnostics[printed_])) << '\n';
  }

  const RunOptions& options_;
  context::Context& ctx_;
  CliUi& ui_;
  cadhost::ScriptedPickSource& picks_;
  std::ostream& err_;
  std::size_t printed_ = 0;
};

// Prints the name as the user gave it, while the lookup uses the resolved one. The returned
// statuses are ignored because Check_Arguments has already read the same controls on the scratch
// context.
void Print_Shows(const RunOptions& options, const context::Context& ctx, std::ostream& out) {
  for (const ShowRequest& show : options.shows) {
    if (show.index) {
      int index = -1;
      context::Control_Index(ctx, show.control, index);
      out << show.given << ".index=" << index << '\n';
    } else {
      std::string text;
      context::Control_Value_Text(ctx, show.control, text);
      out << show.given << '=' << text << '\n';
    }
  }
}

// An output file of the run: the DXF when it has no export format.
struct Output {
  // A reference into the options, so an Output must not outlive them.
  const std::optional<std::string>& path;
  std::optional<render::ExportFormat> format;
};

bool Has_Outputs(const RunOptions& options) {
  return options.out_dxf || options.png || options.svg || options.pdf;
}

// Stops at the first file that cannot be written; files finished before it stay on disk. The order
// is DXF, PNG, SVG, PDF.
int Write_Outputs(const RunOptions& options, cadhost::HeadlessHost& host, std::ostream& err) {
  const Output outputs[] = {{options.out_dxf, std::nullopt},
                            {options.png, render::ExportFormat::Png},
                            {options.svg, render::ExportFormat::Svg},
                            {options.pdf, render::ExportFormat::Pdf}};
  cadhost::Application* app = host.Running();
  render::ExportOptions export_options;
  export_options.render.plot_style = options.plot_style;
  for (const Output& output : outputs) {
    if (!output.path) continue;
    const std::string& path = *output.path;
    // Tested only for a requested file, so a run without outputs may end with no drawing open. The
    // null test comes first because the application may not be running.
    if (!app || !app->Has_Active_Document()) return Usage_Error(err, "no drawing is open to write " + path);
    const cadhost::Drawing& drawing = app->ActiveDocument().Data();
    const Status status = output.format
                              ? render::Export_Drawing(drawing, path, *output.format, export_options)
                              : cadhost::Save_Dxf(drawing, path);
    if (!status) return Usage_Error(err, "cannot write " + path + ": " + status.message);
    // Warnings of a successful write are passed on but do not change the exit status.
    for (const std::string& warning : status.warnings) {
      err << "vever run: " << path << ": " << warning << '\n';
    }
  }
  return 0;
}

}  // namespace

int Run_Run_Command(const Args& args, std::ostream& out, std::ostream& err, bool exiting) {
  ParsedRun parsed = Parse_Run_Arguments(args);
  if (!parsed.options) return Usage_Error(err, parsed.error);
  RunOptions& options = *parsed.options;
  const context::CommandRegistry& registry = commands::All_Commands();
  if (options.help) {
    Print_Run_Help(registry, out);
    return 0;
  }

  // For this run only: a test or a caller in the same process runs on with the machine's cores.
  struct ThreadLimit {
    // Set in the constructor and put back to 0 in the destructor, so every return below restores
    // it, early ones included.
    explicit ThreadLimit(int threads) { base::Set_Thread_Limit(threads); }
    ~ThreadLimit() { base::Set_Thread_Limit(0); }
  } thread_limit{options.threads};
  base::SettingsStore settings(options.settings.value_or(base::SettingsStore::Default_Path()));
  CliUi ui(err);
  ui.Set_Verbose(options.verbose);
  cadhost::HeadlessHost host;
  // Declared after the host and before the contexts, so its destructor runs once the contexts are
  // gone but while the host still exists.
  struct KeptAtExit {
    cadhost::HeadlessHost& host;
    bool exiting;
    ~KeptAtExit() {
      if (exiting) host.Keep_Until_Exit();
    }
  } kept_at_exit{host, exiting};
  // Only lists the controls with their start-up values; steps, outputs and the other requests are
  // not carried out.
  if (options.controls) {
    context::Context ctx(ui, settings, host);
    context::Restore_Start_Up_Values(ctx, commands::Executable_Folder());
    Print_Control_List(ctx, out);
    return 0;
  }
  {
    // The block ends the scratch context before the real one is built on the same ui, store and
    // host. Values set while checking stay behind in its controls.
    context::Context scratch(ui, settings, host);
    std::string why = Resolve_Captions(options, scratch.controls);
    if (why.empty()) why = Check_Arguments(options, registry, scratch);
    if (!why.empty()) return Usage_Error(err, why);
  }

  context::Context ctx(ui, settings, host);
  const std::string program_folder = commands::Executable_Folder();
  commands::Set_Up_Process(ctx, host, {commands::Default_Support_Library(program_folder), options.support});
  // Start-up values come before the paths from --profile and --boreholes, so that the paths given
  // on the command line have the last word.
  context::Restore_Start_Up_Values(ctx, program_folder);
  cadhost::ScriptedPickSource picks;
  // The host and Runner share this one source: Runner queues the points and the host hands them to
  // the commands that ask for a pick.
  host.Set_Pick_Source(&picks);
  if (options.in_dxf) {
    if (const Status opened = render::Open_Dxf_Document(host.Start(), *options.in_dxf); !opened)
      return Usage_Error(err, "--in " + opened.message);
  }
  // The data set of the run, whatever their place among the commands.
  if (options.profile) ctx.controls.Set_Text("txt_zppath", *options.profile);
  if (options.boreholes) ctx.controls.Set_Text("txt_zkpath", *options.boreholes);

  Runner runner(options, ctx, ui, picks, err);
  // A failed step skips the printed values and the output files altogether.
  if (const int status = runner.Run_Steps(); status != 0) return status;
  Print_Shows(options, ctx, out);
  // One message box or one diagnostic is enough, but it matters only under --strict.
  const bool failed = ui.Messages_Shown() > 0 || !ctx.diagnostics.empty();
  // An earlier drawing at the output path is worth more than one made without the profile.
  if (Has_Outputs(options) && data::Profile_Failed(ctx)) {
    err << "vever run: the profile could not be read (see the messages above); no output is written\n";
    return 1;
  }
  // Files are written before the --strict test, so a strict run can leave its drawing on disk and
  // still end with 1.
  if (const int status = Write_Outputs(options, host, err); status != 0) return status;
  if (options.strict && failed) {
    err << "vever run: " << ui.Messages_Shown() << " message box(es) shown, " << ctx.diagnostics.size()
        << " step(s) failed (--strict)\n";
    return 1;
  }
  return 0;
}

// The form main uses. It passes true for exiting because the process ends right after, so the host
// is kept until exit instead of being torn down.
int Run_Run_Command(const Args& args) { return Run_Run_Command(args, std::cout, std::cerr, true); }

}  // namespace vever::cli
