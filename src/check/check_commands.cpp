/*
 * Ties the data check to the main window. Both entry points build fresh options from the controls
 * and settings, run the check and show its findings. The button does so for an empty list too,
 * while the check ahead of Command1 stays quiet when there is nothing to show and stops the
 * drawing only when errors exist and the user answers no.
 */
#include "check/check_commands.h"

#include <cmath>

#include "base/numbers.h"
#include "check/finding_text.h"
#include "context/support_paths.h"
#include "data/hole_folder.h"
#include "data/profile_file.h"

namespace vever::check {

namespace {

Report Check_And_Show(context::Context& ctx, bool show_empty) {
  Report report = Check_Data_Set(Check_Options_Of(ctx));
  if (show_empty || !report.findings.empty())
    ctx.ui.Show_Findings(report.root, report.findings, Format_Summary(report));
  return report;
}

}  // namespace

CheckOptions Check_Options_Of(const context::Context& ctx) {
  CheckOptions options;
  options.profile = ctx.controls.Text("txt_zppath");
  options.boreholes = ctx.controls.Text("txt_zkpath");
  options.support_path = context::Support_Search_Path(ctx, ctx.support_library);
  if (const auto stored = ctx.settings.Find_Value(kToleranceSection, kToleranceKey)) {
    const auto tolerance = base::Strict_Number(*stored);
    // A stored value that is no finite number of at least 0 leaves the default of CheckOptions;
    // NaN would make the tolerance comparison false for any difference.
    if (tolerance && std::isfinite(*tolerance) && *tolerance >= 0) options.collar_tolerance = *tolerance;
  }
  return options;
}

void Click_Check_Button(context::Context& ctx) {
  if (!data::Check_Profile_Path(ctx)) return;
  Check_And_Show(ctx, true);
}

bool Check_Before_Drawing(context::Context& ctx) {
  if (!ctx.controls.Has(kCheckBeforeDrawing) || !ctx.controls.Checked(kCheckBeforeDrawing)) return true;
  const std::string profile = ctx.controls.Text("txt_zppath");
  if (profile.empty() || !data::Find_Data_File(data::Profile_Base(profile) + ".PM")) return true;
  const Report report = Check_And_Show(ctx, false);
  // Counted after Check_Data_Set has graded the findings; warnings and notes alone let the drawing
  // go on without a question.
  const int errors = Count_Severities(report.findings).errors;
  if (errors == 0) return true;
  return ctx.ui.Ask_Yes_No("数据检查发现 " + std::to_string(errors) + " 个错误，仍然绘图吗？",
                           base::MessageIcon::Exclamation);
}

void Register_Check_Commands(context::CommandRegistry& registry) {
  registry.Add(kCheckButton, "check", "数据检查: list every problem of the data set with its file and line",
               Click_Check_Button);
  registry.Run_Before("Command1", Check_Before_Drawing);
}

}  // namespace vever::check
