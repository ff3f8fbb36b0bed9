/*
 * Runs the check of a data set from the typed paths to the finished report. The profile comes
 * first because its frame is what the hole list, the extent and the holes are checked against, and
 * without it the rest is left out. One CheckRun carries the findings through the steps and writes
 * into the report by reference. Severities are raised and the list is ordered once all findings
 * are in.
 */
#include "check/data_check.h"

#include <algorithm>
#include <filesystem>

#include "base/file_lookup.h"
#include "check/check_run.h"
#include "check/folder_checks.h"
#include "check/hole_checks.h"
#include "check/profile_checks.h"
#include "data/profile_file.h"

namespace vever::check {

namespace {

namespace fs = std::filesystem;

// A lone "/" stays, or the root folder would turn into an empty path.
std::string Without_Trailing_Separators(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The deepest folder that holds both (as given, relative when both are relative).
std::string Common_Folder(fs::path a, fs::path b) {
  if (a.empty()) return b.empty() ? "." : b.lexically_normal().generic_string();
  if (b.empty()) b = a;
  // An absolute and a relative path share no leading part, so both are made absolute before the
  // comparison.
  if (a.is_absolute() != b.is_absolute()) {
    std::error_code error;
    a = fs::absolute(a, error);
    b = fs::absolute(b, error);
  }
  a = a.lexically_normal();
  b = b.lexically_normal();
  fs::path common;
  // Whole components are compared: "d/ab" and "d/ac" share "d", not "d/a".
  for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end() && *i == *j; ++i, ++j) {
    if (i->empty()) break;  // the trailing "" of a path ending in "/"
    common /= *i;
  }
  return common.empty() ? "." : Without_Trailing_Separators(common.generic_string());
}

// The check is stricter than the drawing: a number the drawing reads as something else is worth
// a look, and one it reads as 0 is a mistake.
void Grade(base::Findings& findings) {
  // Applies to the checks' own findings too: Check_Test_Value adds kNotNumber as a warning, which
  // leaves here as an error.
  for (auto& finding : findings) {
    if (finding.code == data::kBentNumber && finding.severity == base::Severity::Note)
      finding.severity = base::Severity::Warning;
    if (finding.code == data::kNotNumber && finding.severity == base::Severity::Warning)
      finding.severity = base::Severity::Error;
  }
}

}  // namespace

Report Check_Data_Set(const CheckOptions& options) {
  Report report;
  const std::string pm_base = base::Normalize_Separators(data::Profile_Base(options.profile));
  const std::string zk_dir = Without_Trailing_Separators(base::Normalize_Separators(options.boreholes));
  report.root = Common_Folder(fs::path(pm_base).parent_path(), zk_dir);
  CheckRun run(options, report.root, report);
  const ProfileFrame frame = Check_Profile(run, pm_base);
  if (frame.found) {
    const auto holes = Check_Hole_List(run, pm_base, frame);
    Check_Profile_Extent(run, frame, holes);
    for (const auto& hole : holes) Check_Hole(run, zk_dir, hole, frame);
    if (!zk_dir.empty()) Check_Borehole_Folder(run, zk_dir, holes, fs::path(pm_base).filename().string());
  }
  Grade(report.findings);
  run.Order_Findings();
  return report;
}

SeverityCounts Count_Severities(const base::Findings& findings) {
  SeverityCounts counts;
  for (const auto& finding : findings) {
    switch (finding.severity) {
      case base::Severity::Error:
        ++counts.errors;
        break;
      case base::Severity::Warning:
        ++counts.warnings;
        break;
      case base::Severity::Note:
        ++counts.notes;
        break;
    }
  }
  return counts;
}

std::string Finding_Path(const std::string& root, const base::Finding& finding) {
  // With root "d", "zk/A1.ZK" becomes "d/zk/A1.ZK"; an absolute name already reaches its file.
  if (root.empty() || root == "." || finding.file.starts_with('/')) return finding.file;
  return root + "/" + finding.file;
}

}  // namespace vever::check
