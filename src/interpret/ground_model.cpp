/*
 * Builds the ground model from the files beside a project: the holes with their logs, tests and
 * water depth, and the terrain line over them. Holes are read in list order, then sorted by
 * distance, and the terrain is first drawn through their collars and then replaced by a terrain
 * file that has points. A missing hole file leaves its part of the hole empty. Depths that run
 * backwards are reported as findings but stay in the model.
 */
#include "interpret/ground_model.h"

#include <algorithm>
#include <cmath>

#include "base/file_lookup.h"
#include "base/numbers.h"
#include "data/borehole_set.h"
#include "data/code_lists.h"
#include "data/profile_file.h"

namespace vever::interpret {

namespace {

// Counted from 0, so the .PM lines need at least twelve entries.
constexpr int kLengthSlot = 11;  // "length,chainage,direction" line of the .PM

std::string Number_Text(double value) { return base::Format_General(value); }

void Add_Backwards(base::Findings& findings, const std::string& file, int line, double bottom, double above) {
  findings.push_back({file, line, base::Severity::Error, kDepthBackwards,
                      "深度 " + Number_Text(bottom) + " 小于上面的深度 " + Number_Text(above)});
}

// A log whose intervals run down; each interval going up again is an Error finding.
std::optional<HoleLog> Read_Log(const context::Context& ctx, int hole, const char* extension,
                                data::IntervalOptions options, base::Findings& findings) {
  const auto path = data::Find_Hole_File(ctx, hole, extension);
  if (!path) return std::nullopt;
  auto file = data::Note_Read(findings, *path, data::Read_Interval_File(*path, options));
  if (!file) return std::nullopt;
  // From here on the log exists, even if no interval is kept; none is returned only when the file
  // is missing or could not be read.
  HoleLog log{*path, {}};
  double above = 0;
  for (auto& interval : file->intervals) {
    // Skipped before the depth check, so an interval without a code neither raises a finding nor
    // moves the depth the next one is compared with.
    if (interval.code.empty()) continue;
    if (interval.bottom < above) Add_Backwards(findings, *path, interval.line, interval.bottom, above);
    // Stays at the deepest bottom so far: with bottoms 5, 3 and 4, both 3 and 4 are reported
    // against 5.
    above = std::max(above, interval.bottom);
    log.intervals.push_back(std::move(interval));
  }
  return log;
}

// Each record holds from, to and the value to be classed. Only the two depths within a test are
// compared, not one test with the next.
std::optional<std::vector<LugeonTest>> Read_Lugeon(const context::Context& ctx, int hole,
                                                   base::Findings& findings) {
  const auto path = data::Find_Hole_File(ctx, hole, ".-m");
  if (!path) return std::nullopt;
  const auto file = data::Note_Read(findings, *path, data::Read_Three_Line_File(*path));
  if (!file) return std::nullopt;
  std::vector<LugeonTest> tests;
  for (std::size_t k = 0; k < file->records.size(); ++k) {
    const auto& record = file->records[k];
    LugeonTest test{base::Lenient_Number(record[0]), base::Lenient_Number(record[1]),
                    data::Lugeon_Class(record[2]), file->record_lines[k]};
    // The finding points one line past the start of the record, to its second field, the `to`
    // depth.
    if (test.to < test.from) Add_Backwards(findings, *path, test.line + 1, test.to, test.from);
    tests.push_back(test);
  }
  return tests;
}

// Only the first field of the first line is used. A missing, unreadable or empty file and a blank
// field all give none, without a finding.
std::optional<double> Water_Depth(const context::Context& ctx, int hole) {
  const auto path = data::Find_Hole_File(ctx, hole, ".-l");
  if (!path) return std::nullopt;
  const auto lines = data::Read_Field_Lines(*path);
  if (!lines || lines->empty() || lines->front().field1.empty()) return std::nullopt;
  return base::Lenient_Number(lines->front().field1);
}

// Takes the maximum, not the last bottom, because a log may hold intervals that go back up.
// Without a log it is 0.
double Deepest_Bottom(const std::optional<HoleLog>& log) {
  double deepest = 0;
  if (log)
    for (const auto& interval : log->intervals) deepest = std::max(deepest, interval.bottom);
  return deepest;
}

std::optional<HoleModel> Read_Hole(const context::Context& ctx, int i, double distance,
                                   base::Findings& findings) {
  const auto& set = ctx.boreholes;
  // A hole needs a readable collar elevation; without one it is left out of the model altogether.
  const auto collar = base::Strict_Number(set.hole_top[i]);
  if (!collar) return std::nullopt;  // no header: the load has said so
  HoleModel hole;
  hole.name = set.hole_names[i];
  hole.distance = distance;
  hole.collar = *collar;
  hole.litho = Read_Log(ctx, i, ".-c", {.skip_incomplete = true, .code_is_name = true}, findings);
  hole.strata = Read_Log(ctx, i, ".-b", {.skip_incomplete = true, .code_is_name = false}, findings);
  hole.weathering = Read_Log(ctx, i, ".-g", {.skip_incomplete = false, .code_is_name = false}, findings);
  hole.lugeon = Read_Lugeon(ctx, i, findings);
  hole.water_depth = Water_Depth(ctx, i);
  // The stated depth is extended to cover the logs: 20 stated with an interval down to 23.5 gives
  // 23.5. A depth that is not a number counts as 0. The Lugeon tests are not considered.
  hole.depth = std::max({base::Strict_Number(set.hole_depth[i]).value_or(0), Deepest_Bottom(hole.litho),
                         Deepest_Bottom(hole.strata), Deepest_Bottom(hole.weathering)});
  return hole;
}

}  // namespace

// The reference points into the hole, so it must not outlive it. Any kind other than lithology
// gives the strata log.
const std::optional<HoleLog>& Log_Of(const HoleModel& hole, LogKind kind) {
  return kind == LogKind::kLithology ? hole.litho : hole.strata;
}

// Expects the holes sorted by distance. The first and last collars are carried level to the
// model's ends: holes at 10 and 90 in a range of 0 to 100 give four points. Without holes the line
// is empty.
Line Collar_Line(const GroundModel& model) {
  Line line;
  for (const auto& hole : model.holes) line.push_back({hole.distance, hole.collar});
  if (line.empty()) return line;
  if (model.start < line.front().distance) line.insert(line.begin(), {model.start, line.front().elevation});
  if (model.end > line.back().distance) line.push_back({model.end, line.back().elevation});
  return line;
}

GroundModel Load_Ground_Model(context::Context& ctx, base::Findings& findings) {
  GroundModel model;
  const double length = base::Lenient_Number(data::Split_Line(ctx.pm_lines[kLengthSlot]).field1);
  // A negative or non-finite length becomes 0, so the model's end is finite and not below 0.
  model.end = std::isfinite(length) ? std::max(0.0, length) : 0;
  const std::string list_path = data::Sibling_File(ctx, ".-k");
  // Read again for the distances in metres; its findings came with the load.
  const auto list = data::Read_Hole_List(list_path);
  const int count = ctx.boreholes.Hole_Count();
  // Holes and distances are matched by index, so the loop stops at the shorter of the two; an
  // unreadable list gives no holes.
  for (int i = 0; list && i < count && i < static_cast<int>(list->distances.size()); ++i) {
    if (auto hole = Read_Hole(ctx, i, list->distances[i], findings)) model.holes.push_back(std::move(*hole));
  }
  // Has to wait until all holes are read, since the index ties them to the list, and has to
  // precede Collar_Line, which takes the first and last hole as the ends. Holes at the same
  // distance keep their list order.
  std::stable_sort(model.holes.begin(), model.holes.end(),
                   [](const HoleModel& a, const HoleModel& b) { return a.distance < b.distance; });
  model.terrain = Collar_Line(model);
  const std::string terrain_path = data::Sibling_File(ctx, ".-d0");
  if (base::File_Exists(terrain_path)) {
    const auto terrain = data::Read_Parsed_Into(findings, terrain_path, data::Parse_Point_File);
    // An unreadable or empty terrain file leaves the collar line in place. The points are sorted
    // because Elevation_At searches by distance.
    if (terrain && !terrain->points.empty()) model.terrain = Sorted_By_Distance(terrain->points);
  }
  return model;
}

}  // namespace vever::interpret
