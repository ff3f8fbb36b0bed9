/*
 * Takes a profile's points line by line and keeps only those with two whole numbers within the
 * extent limit; a bad line costs that line and not the file.
 */
#include "data/point_file.h"

#include "base/line_file.h"
#include "data/data_limits.h"
#include "data/findings.h"
#include "data/record_readers.h"

namespace vever::data {

namespace {

constexpr const char* kDistance = "距离";
constexpr const char* kElevation = "高程";
constexpr const char* kLeftOut = "，该行不读";

}  // namespace

PointFile Parse_Point_File(std::string_view bytes, const std::string& file) {
  PointFile result;
  FindingLog log(result.findings, file);
  const auto lines = base::Decode_Lines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    // The limit counts points taken, not lines, so lines left out do not use it up.
    if (!log.Count_Taken(static_cast<int>(result.points.size()), kMaxPoints, number, "点")) break;
    const FieldLine line = Split_Line(lines[i]);
    if (line.field1.empty() || line.field2.empty()) {
      // A blank line loses nothing; only a half-filled one is worth a finding.
      if (!line.field1.empty() || !line.field2.empty())
        log.Empty_Skipped(number, line.field1.empty() ? kDistance : kElevation);
      continue;
    }
    // Both fields are read before either is tested, so a line with two bad fields gets two
    // findings.
    const auto distance = log.Strict(number, kDistance, line.field1, kLeftOut);
    const auto elevation = log.Strict(number, kElevation, line.field2, kLeftOut);
    if (!distance || !elevation) continue;
    // The elevation is checked only when the distance passes: one finding is enough to drop the
    // line.
    if (log.Value_Taken(number, kDistance, *distance, kLeftOut) &&
        log.Value_Taken(number, kElevation, *elevation, kLeftOut))
      result.points.push_back({*distance, *elevation});
  }
  return result;
}

std::optional<PointFile> Read_Point_File(const std::string& path) {
  return Read_Parsed(path, Parse_Point_File);
}

}  // namespace vever::data
