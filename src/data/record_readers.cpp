#include "data/record_readers.h"

#include <algorithm>
#include <cmath>

#include "base/atomic_file.h"
#include "base/file_lookup.h"
#include "base/line_file.h"
#include "base/numbers.h"
#include "data/data_limits.h"
#include "data/findings.h"

namespace vever::data {

namespace {

constexpr const char* kDepth = "深度";
constexpr const char* kCode = "代号";

// At most kMaxRecords lines, split.
std::vector<FieldLine> Split_Lines(std::string_view bytes, FindingLog& log) {
  const auto lines = base::Decode_Lines(bytes);
  std::vector<FieldLine> fields;
  fields.reserve(std::min<std::size_t>(lines.size(), kMaxRecords));
  for (const auto& line : lines) {
    if (!log.Count_Taken(static_cast<int>(fields.size()), kMaxRecords, static_cast<int>(fields.size()) + 1,
                         "行"))
      break;
    fields.push_back(Split_Line(line));
  }
  return fields;
}

// The depth lines of a record, noted where the lenient reading bends them; false when one is past
// the extent limit (the record is left out).
bool Note_Depths(FindingLog& log, int first_line, const ThreeLineRecord& record) {
  bool taken = true;
  for (int i = 0; i < 2; ++i) {
    if (record[i].empty()) continue;
    const double depth = log.Lenient(first_line + i, kDepth, record[i]);
    taken = log.Value_Taken(first_line + i, kDepth, depth, "，该条记录不读") && taken;
  }
  return taken;
}

void Note_Partial_Record(FindingLog& log, int line_count, int whole_lines, int record_lines) {
  if (line_count == whole_lines) return;
  log.Add(whole_lines + 1, base::Severity::Warning, kPartialRecord,
          "末尾 " + std::to_string(line_count - whole_lines) + " 行不足一条 " + std::to_string(record_lines) +
              " 行的记录，不读");
}

}  // namespace

FieldLine Split_Line(const std::string& line) {
  const auto comma = line.find(',');
  if (comma == std::string::npos) return {line, {}};
  return {line.substr(0, comma), line.substr(comma + 1)};
}

std::optional<std::string> Read_Data_Bytes(const std::string& path, std::string* why) {
  const auto found = base::Find_File(path);
  if (!found) {
    if (why) *why = "文件不存在";
    return std::nullopt;
  }
  return base::Read_Data_File(*found, why);
}

base::Finding Unreadable_Finding(const std::string& file, const std::string& why) {
  return {file, 0, base::Severity::Error, kUnreadable, "不能读取：" + why};
}

FieldLineFile Parse_Field_Line_File(std::string_view bytes, const std::string& file) {
  FieldLineFile result;
  FindingLog log(result.findings, file);
  result.lines = Split_Lines(bytes, log);
  return result;
}

std::optional<std::vector<FieldLine>> Read_Field_Lines(const std::string& path) {
  auto file = Read_Parsed(path, Parse_Field_Line_File);
  if (!file) return std::nullopt;
  return std::move(file->lines);
}

ThreeLineFile Parse_Three_Line_File(std::string_view bytes, const std::string& file,
                                    ThreeLineOptions options) {
  auto lines = base::Decode_Lines(bytes);
  ThreeLineFile result;
  FindingLog log(result.findings, file);
  result.line_count = static_cast<int>(lines.size());
  result.partial_record = lines.size() % 3 != 0;
  const std::size_t whole = lines.size() / 3;
  result.records.reserve(whole);
  result.record_lines.reserve(whole);
  for (std::size_t r = 0; r < whole; ++r) {
    const int first_line = static_cast<int>(3 * r) + 1;
    if (!log.Count_Taken(static_cast<int>(r), kMaxRecords, first_line, "记录")) return result;
    auto& first = lines[3 * r];
    auto& second = lines[3 * r + 1];
    if (options.skip_empty_depths && (first.empty() || second.empty())) {
      log.Add(first.empty() ? first_line : first_line + 1, base::Severity::Warning, kEmptyField,
              std::string(kDepth) + "为空，该条记录不读");
      continue;
    }
    ThreeLineRecord record{std::move(first), std::move(second), std::move(lines[3 * r + 2])};
    if (!Note_Depths(log, first_line, record)) continue;
    result.records.push_back(std::move(record));
    result.record_lines.push_back(first_line);
  }
  Note_Partial_Record(log, result.line_count, static_cast<int>(whole * 3), 3);
  return result;
}

std::optional<ThreeLineFile> Read_Three_Line_File(const std::string& path, ThreeLineOptions options) {
  return Read_Parsed(path, Parse_Three_Line_File, options);
}

std::vector<ThreeLineRecord> Read_Three_Line_Records(const std::string& path) {
  auto file = Read_Three_Line_File(path);
  if (!file) return {};
  return std::move(file->records);
}

std::vector<Interval> Take_Intervals(const std::vector<FieldLine>& lines, IntervalOptions options,
                                     FindingLog& log, int first_line) {
  std::vector<Interval> intervals;
  intervals.reserve(lines.size());
  double top = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    const int number = first_line + static_cast<int>(i);
    if (!log.Count_Taken(static_cast<int>(i), kMaxRecords, number, "行")) break;
    if (options.skip_incomplete && (line.field1.empty() || line.field2.empty())) {
      // A blank line loses nothing; only a half-filled one is worth a finding.
      if (!line.field1.empty() || !line.field2.empty()) {
        log.Empty_Skipped(number, line.field1.empty() ? kDepth : kCode);
      }
      continue;
    }
    if (options.code_is_name && !log.Name_Taken(number, kCode, line.field2, "，该行不读")) continue;
    Interval interval;
    interval.top = top;
    interval.bottom = log.Lenient(number, kDepth, line.field1, "，下一段的顶不变");
    if (!log.Value_Taken(number, kDepth, interval.bottom, "，该行不读")) continue;
    interval.code = line.field2;
    interval.depth_text = line.field1;
    interval.line = number;
    intervals.push_back(std::move(interval));
    // A bottom that is not a number as a whole leaves the next interval starting where this began.
    if (auto strict = base::Strict_Number(line.field1); strict && std::isfinite(*strict)) top = *strict;
  }
  return intervals;
}

IntervalFile Parse_Interval_File(std::string_view bytes, const std::string& file, IntervalOptions options) {
  IntervalFile result;
  FindingLog log(result.findings, file);
  result.intervals = Take_Intervals(Split_Lines(bytes, log), options, log);
  return result;
}

std::optional<IntervalFile> Read_Interval_File(const std::string& path, IntervalOptions options) {
  return Read_Parsed(path, Parse_Interval_File, options);
}

std::vector<Interval> Read_Intervals(const std::string& path, IntervalOptions options) {
  auto file = Read_Interval_File(path, options);
  if (!file) return {};
  return std::move(file->intervals);
}

RunFile Parse_Run_File(std::string_view bytes, const std::string& file) {
  RunFile result;
  FindingLog log(result.findings, file);
  auto lines = Split_Lines(bytes, log);
  if (lines.empty()) return result;
  result.header = lines.front();
  lines.erase(lines.begin());
  result.runs = Take_Intervals(lines, {.skip_incomplete = false, .code_is_name = false}, log, 2);
  return result;
}

std::optional<RunFile> Read_Run_File(const std::string& path) { return Read_Parsed(path, Parse_Run_File); }

}  // namespace vever::data
