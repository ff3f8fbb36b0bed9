#include "data/record_readers.h"

#include <cmath>

#include "base/line_file.h"
#include "base/numbers.h"

namespace vever::data {

FieldLine Split_Line(const std::string& line) {
  const auto comma = line.find(',');
  if (comma == std::string::npos) return {line, {}};
  return {line.substr(0, comma), line.substr(comma + 1)};
}

std::optional<std::vector<FieldLine>> Read_Field_Lines(const std::string& path) {
  auto lines = base::Read_Line_File(path);
  if (!lines) return std::nullopt;
  std::vector<FieldLine> fields;
  fields.reserve(lines->size());
  for (const auto& line : *lines) fields.push_back(Split_Line(line));
  return fields;
}

std::optional<ThreeLineFile> Read_Three_Line_File(const std::string& path,
                                                  ThreeLineOptions options) {
  auto lines = base::Read_Line_File(path);
  if (!lines) return std::nullopt;
  ThreeLineFile file;
  file.line_count = static_cast<int>(lines->size());
  file.partial_record = lines->size() % 3 != 0;
  const std::size_t whole = lines->size() / 3;
  file.records.reserve(whole);
  for (std::size_t r = 0; r < whole; ++r) {
    auto& first = (*lines)[3 * r];
    auto& second = (*lines)[3 * r + 1];
    if (options.skip_empty_depths && (first.empty() || second.empty())) continue;
    file.records.push_back({std::move(first), std::move(second), std::move((*lines)[3 * r + 2])});
  }
  return file;
}

std::vector<ThreeLineRecord> Read_Three_Line_Records(const std::string& path) {
  auto file = Read_Three_Line_File(path);
  if (!file) return {};
  return std::move(file->records);
}

std::vector<Interval> Take_Intervals(const std::vector<FieldLine>& lines, IntervalOptions options,
                                     int first_line) {
  std::vector<Interval> intervals;
  intervals.reserve(lines.size());
  double top = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    if (options.skip_incomplete && (line.field1.empty() || line.field2.empty())) continue;
    Interval interval;
    interval.top = top;
    interval.bottom = base::Lenient_Number(line.field1);
    interval.code = line.field2;
    interval.depth_text = line.field1;
    interval.line = first_line + static_cast<int>(i);
    intervals.push_back(std::move(interval));
    // A bottom that is not a number as a whole leaves the next interval starting where this began.
    if (auto strict = base::Strict_Number(line.field1); strict && std::isfinite(*strict)) top = *strict;
  }
  return intervals;
}

std::vector<Interval> Read_Intervals(const std::string& path, IntervalOptions options) {
  auto lines = Read_Field_Lines(path);
  if (!lines) return {};
  return Take_Intervals(*lines, options);
}

std::optional<RunFile> Read_Run_File(const std::string& path) {
  auto lines = Read_Field_Lines(path);
  if (!lines) return std::nullopt;
  RunFile file;
  if (lines->empty()) return file;
  file.header = lines->front();
  lines->erase(lines->begin());
  file.runs = Take_Intervals(*lines, {.skip_incomplete = false}, 2);
  return file;
}

}  // namespace vever::data
