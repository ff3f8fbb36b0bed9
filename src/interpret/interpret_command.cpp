#include "interpret/interpret_command.h"

#include <filesystem>
#include <memory>

#include "base/atomic_file.h"
#include "base/file_lookup.h"
#include "base/line_file.h"
#include "base/numbers.h"
#include "base/text_codec.h"
#include "data/borehole_set.h"
#include "data/file_messages.h"
#include "data/findings.h"
#include "data/profile_file.h"
#include "interpret/interpretation.h"

namespace vever::interpret {

namespace {

// The list beside the .PM when there is one; a list that exists but cannot be read is a finding.
std::optional<UnitList> Read_Unit_List(const context::Context& ctx, const char* extension,
                                       base::Findings& findings) {
  const std::string path = data::Sibling_File(ctx, extension);
  if (!base::File_Exists(path)) return std::nullopt;
  std::string why;
  const auto lines = base::Read_Line_File(path, &why);
  if (!lines) {
    findings.push_back(data::Unreadable_Finding(path, why));
    return std::nullopt;
  }
  return UnitList{path, Unit_List_Codes(*lines)};
}

// Shows the first error (and how many there are) and records each; true when there was one.
bool Report_Errors(context::Context& ctx, const base::Findings& findings) {
  int count = 0;
  std::string first;
  for (const auto& finding : findings) {
    if (finding.severity != base::Severity::Error) continue;
    if (count++ == 0) first = data::Finding_Text(finding);
    ctx.Record_Diagnostic(kInterpretStep, finding.message, finding.file);
  }
  if (count == 0) return false;
  if (count > 1) first += "（共 " + std::to_string(count) + " 处问题，未写入任何文件）";
  ctx.ui.Show_Message(first, base::MessageIcon::Exclamation);
  return true;
}

struct Target {
  std::string path;
  std::string bytes;
};

// The files to write: each that exists already is asked about once, in order; No keeps it.
std::optional<std::vector<Target>> Targets(context::Context& ctx, const std::vector<ProposedFile>& files) {
  std::vector<Target> targets;
  for (const ProposedFile& file : files) {
    const std::string path = data::Sibling_File(ctx, file.extension);
    if (base::File_Exists(path) && !ctx.ui.Ask_Yes_No(path + kReplacePrompt)) continue;
    Target target{path, {}};
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
      std::string error;
      const auto encoded = base::Encode_Gbk(file.lines[i], &error);
      if (!encoded) {
        ctx.ui.Show_Message(kWriteFailed + path + "：第 " + std::to_string(i + 1) + " 行：" + error,
                            base::MessageIcon::Critical);
        return std::nullopt;
      }
      target.bytes += *encoded + "\r\n";
    }
    targets.push_back(std::move(target));
  }
  return targets;
}

// Boundary files numbered past the last one just proposed of their kind, left by an earlier run
// with more units: the drawing reads every numbered file, so it would draw them with the new ones.
// Each is asked about (No keeps it); a kind not proposed at all is left alone.
std::vector<std::string> Stale_Boundary_Files(context::Context& ctx, const std::vector<ProposedFile>& files) {
  constexpr int kMaxBoundaryFiles = 99;  // as many as the drawing reads
  std::vector<std::string> stale;
  for (const std::string prefix : {".-c", ".-b"}) {
    int last = 0;
    for (const ProposedFile& file : files) {
      if (file.extension.rfind(prefix, 0) != 0) continue;
      if (const auto k = base::Strict_Number(file.extension.substr(prefix.size())))
        last = std::max(last, static_cast<int>(*k));
    }
    if (last == 0) continue;
    for (int k = last + 1; k <= kMaxBoundaryFiles; ++k) {
      const std::string path = data::Sibling_File(ctx, prefix + std::to_string(k));
      if (base::File_Exists(path) && ctx.ui.Ask_Yes_No(path + kRemovePrompt)) stale.push_back(path);
    }
  }
  return stale;
}

// Removes each file itself (a link, not what it points to).
void Remove_Files(context::Context& ctx, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    std::error_code error;
    if (std::filesystem::remove(path, error) || !error) continue;
    ctx.Record_Diagnostic(kInterpretStep, error.message(), path);
    ctx.ui.Show_Message(kRemoveFailed + path + "：" + error.message(), base::MessageIcon::Critical);
  }
}

// Every file is written out before any replaces its old one, so a failure leaves them all as
// they were. A link at a path is replaced, never written through. False when a write failed.
bool Write_Targets(context::Context& ctx, const std::vector<Target>& targets) {
  std::vector<std::unique_ptr<base::AtomicFile>> open;
  for (const Target& target : targets) {
    auto file =
        std::make_unique<base::AtomicFile>(base::Resolve_Path(target.path), base::FileRole::kInDataSet);
    file->Write(target.bytes.data(), target.bytes.size());
    if (const base::Status flushed = file->Flush(); !flushed) {
      ctx.Record_Diagnostic(kInterpretStep, flushed.message, target.path);
      ctx.ui.Show_Message(kWriteFailed + flushed.message, base::MessageIcon::Critical);
      return false;
    }
    open.push_back(std::move(file));
  }
  for (std::size_t k = 0; k < open.size(); ++k) {
    if (const base::Status committed = open[k]->Commit(); !committed) {
      ctx.Record_Diagnostic(kInterpretStep, committed.message, targets[k].path);
      ctx.ui.Show_Message(kWriteFailed + committed.message, base::MessageIcon::Critical);
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<double> Pinch_Fraction(const context::Context& ctx) {
  const auto value = base::Strict_Number(ctx.controls.Text("txt_js"));
  if (!value || !(*value > 0 && *value <= 1)) return std::nullopt;
  return *value;
}

void Click_cmd_js(context::Context& ctx) {
  if (!data::Check_Profile_Path(ctx) || !data::Read_Profile_File(ctx)) return;
  base::Findings load_findings;
  if (!data::Load_Borehole_Set(ctx, &load_findings)) {
    if (ctx.boreholes.Hole_Count() == 0) ctx.ui.Show_Message(kNoHoles, base::MessageIcon::Exclamation);
    return;
  }
  const auto pinch = Pinch_Fraction(ctx);
  if (!pinch) {
    ctx.ui.Show_Message(kPinchInvalid, base::MessageIcon::Exclamation);
    ctx.ui.Set_Focus("txt_js");
    return;
  }
  base::Findings findings;
  const GroundModel model = Load_Ground_Model(ctx, findings);
  InterpretOptions options;
  options.pinch_fraction = *pinch;
  options.pm_base = ctx.pm_base;
  options.litho_list = Read_Unit_List(ctx, ".-cu", findings);
  options.strata_list = Read_Unit_List(ctx, ".-bu", findings);
  if (Report_Errors(ctx, findings)) return;
  Interpretation result = Interpret_Ground(model, options);
  findings.insert(findings.end(), result.findings.begin(), result.findings.end());
  if (Report_Errors(ctx, findings)) return;
  data::Show_Refusals(ctx, kInterpretStep, findings);
  const auto targets = Targets(ctx, result.files);
  if (!targets) return;
  const std::vector<std::string> stale = Stale_Boundary_Files(ctx, result.files);
  if (Write_Targets(ctx, *targets)) Remove_Files(ctx, stale);
}

void Register_Interpret_Command(context::CommandRegistry& registry) {
  registry.Add(
      "cmd_js", "interpret",
      "生成剖面线: propose boundary, weathering, permeability and water lines from the holes as point "
      "files beside the profile",
      Click_cmd_js);
}

}  // namespace vever::interpret
