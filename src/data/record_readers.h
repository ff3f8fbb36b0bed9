#pragma once
// The shared readers of the per-hole and sibling files, so the record rules live in one place.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vever::data {

// A line cut at its first comma (field 2 may hold further commas).
struct FieldLine {
  std::string field1;
  std::string field2;
};
FieldLine Split_Line(const std::string& line);

// Every line of the file, split; nullopt when the file does not exist or cannot be read.
std::optional<std::vector<FieldLine>> Read_Field_Lines(const std::string& path);

// Records of three lines: a trailing partial record is dropped; a record whose first or second
// line is empty is skipped.
using ThreeLineRecord = std::array<std::string, 3>;
std::vector<ThreeLineRecord> Read_Three_Line_Records(const std::string& path);

// Consecutive intervals (".-c", ".-g", ...): the first begins at depth 0, each line gives the
// bottom of its interval and the bottom of one is the top of the next. A line whose field 1 or
// field 2 is empty is skipped and does not move the running top.
struct Interval {
  double top = 0;
  double bottom = 0;
  std::string code;                // field 2
  int line = 0;                    // 1-based line in the file
};
std::vector<Interval> Read_Intervals(const std::string& path);

// A point file line: "distance,elevation".
struct ProfilePoint {
  double distance = 0;
  double elevation = 0;
};

}  // namespace vever::data
