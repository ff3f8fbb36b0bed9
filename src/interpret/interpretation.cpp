/*
 * Turns a ground model into the text of the proposed files. Each log first gets its units in
 * order, from the user's list or worked out from the holes, and then the boundaries between them;
 * weathering, permeability and water lines are built from the model alone. Every step appends to
 * one result, so the order of the calls is the order of the files.
 */
#include "interpret/interpretation.h"

#include <algorithm>

#include "base/numbers.h"
#include "interpret/limit_lines.h"
#include "interpret/unit_order.h"
#include "interpret/unit_surfaces.h"

namespace vever::interpret {

namespace {

bool Has_Error(const base::Findings& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const base::Finding& f) { return f.severity == base::Severity::Error; });
}

void Add_Line_File(std::vector<ProposedFile>& files, std::string extension, const Line& line) {
  if (line.empty()) return;
  ProposedFile file{std::move(extension), {}};
  for (const auto& point : line) file.lines.push_back(Point_Line(point));
  files.push_back(std::move(file));
}

// The unit list (when it is new) and the boundaries of one log.
void Add_Units(const GroundModel& model, LogKind kind, const std::optional<UnitList>& list,
               const InterpretOptions& options, const std::string& prefix, Interpretation& result) {
  const double pinch = options.pinch_fraction;
  const UnitOrder order = list ? Apply_Unit_List(model, kind, list->codes, list->file)
                               : Infer_Unit_Order(model, kind, options.pm_base + prefix + "u");
  result.findings.insert(result.findings.end(), order.findings.begin(), order.findings.end());
  // Only this log's own findings stop it here, so the other log is still worked through and its
  // errors come out in the same run.
  if (Has_Error(order.findings) || order.units.empty()) return;
  if (!list) result.files.push_back({prefix + "u", order.units});
  const std::vector<Line> boundaries = Build_Unit_Boundaries(model, kind, order, pinch);
  // The number follows the boundary's position: when the second of three is empty, the files are
  // .-c1 and .-c3.
  for (std::size_t k = 0; k < boundaries.size(); ++k)
    Add_Line_File(result.files, prefix + std::to_string(k + 1), boundaries[k]);
}

}  // namespace

std::string Point_Line(const data::ProfilePoint& point) {
  return base::Format_General(point.distance) + "," + base::Format_General(point.elevation);
}

std::vector<std::string> Unit_List_Codes(const std::vector<std::string>& lines) {
  std::vector<std::string> codes;
  for (const std::string& line : lines) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    // For a blank, "ab" and a tab, first is 1 and the last code character is at 2, so the length
    // is 2.
    codes.push_back(line.substr(first, line.find_last_not_of(" \t") - first + 1));
  }
  return codes;
}

Interpretation Interpret_Ground(const GroundModel& model, const InterpretOptions& options) {
  Interpretation result;
  Add_Units(model, LogKind::kLithology, options.litho_list, options, ".-c", result);
  Add_Units(model, LogKind::kStrata, options.strata_list, options, ".-b", result);
  const auto weathering = Build_Weathering_Limits(model, result.findings);
  for (std::size_t n = 0; n < weathering.size(); ++n)
    Add_Line_File(result.files, ".-f" + std::to_string(n), weathering[n]);
  const auto permeability = Build_Permeability_Limits(model);
  for (std::size_t k = 0; k < permeability.size(); ++k)
    Add_Line_File(result.files, ".-t" + std::to_string(kLugeonLimits[k]), permeability[k]);
  Add_Line_File(result.files, ".-w", Build_Water_Table(model));
  // Files added before an error came up are dropped here, so no partial set is offered; warnings
  // leave them in place.
  if (Has_Error(result.findings)) result.files.clear();
  return result;
}

}  // namespace vever::interpret
