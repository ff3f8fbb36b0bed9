#include "data/record_readers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/atomic_file.h"
#include "base/file_lookup.h"
#include "base/line_file.h"
#include "base/numbers.h"
#include "data/data_limits.h"
#include "data/findings.h"

namespace vever::data {

namespace {

constexpr const char* kDepth = "深度";

// The intervals of lines already split (Take_Intervals).
std::vector<Interval> Take_Interval_Lines(std::span<const FieldLine> lines, IntervalOptions options,
                                          FindingLog& log, int first_line);
constexpr const char* kCode = "代号";

// Enough to reserve for the lines of a file (LF or CR LF ends; a CR-only file grows as it goes).
std::size_t Count_Line_Ends(std::string_view bytes) {
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
}

// At most kMaxRecords lines, split.
std::vector<FieldLine> Split_Lines(std::string_view bytes, FindingLog& log) {
  std::vector<FieldLine> fields;
  fields.reserve(std::min<std::size_t>(Count_Line_Ends(bytes), kMaxRecords));
  base::For_Each_Decoded_Line(bytes, [&](std::string_view line) {
    const int taken = static_cast<int>(fields.size());
    if (!log.Count_Taken(taken, kMaxRecords, taken + 1, "行")) return false;
    fields.push_back(Split_Line(line));
    return true;
  });
  return fields;
}

// The depth lines of a record, noted where the lenient reading bends them; false when one is past
// the extent limit (the record is left out).
bool Note_Depths(FindingLog& log, int first_line, std::array<std::string_view, 2> depths) {
  bool taken = true;
  for (int i = 0; i < 2; ++i) {
    const std::string_view depth_text = depths[static_cast<std::size_t>(i)];
    if (depth_text.empty()) continue;
    const double depth = log.Lenient(first_line + i, kDepth, depth_text);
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

// Every whole record of a three-line file with what each option set needs to take it or leave it
// out, so readers with different options share one parse. The lines are kept in one text: a kept
// parse of every such file of a large data set stays small.
struct ThreeLineRecords {
  struct Entry {
    std::array<std::uint32_t, 4> bounds{};  // where each of the record's lines begins in text, then its end
    int first_line = 0;
    int empty_depth_line = 0;        // the first empty depth line, 0 when both are filled
    bool in_range = true;            // no depth past the extent limit
    std::uint32_t findings_end = 0;  // end of the record's depth findings in depth_findings
  };
  std::string file;
  std::string text;
  std::vector<Entry> entries;
  // Every entry's lines as views of text and its first line, made once text is whole: what a
  // view that takes every record hands out as it is.
  std::vector<ThreeLineRecord> records;
  std::vector<int> record_lines;
  base::Findings depth_findings;  // the findings of the filled depth lines, record after record
  base::Findings tail_findings;   // too many records, or the partial record at the end
  int line_count = 0;
  bool partial_record = false;
  // Whether the options take every record, by skip_empty_depths: a reader that wants only the
  // records is then handed the list above as it is.
  std::array<bool, 2> all_taken{};

  std::string_view Line(const Entry& entry, std::size_t i) const {
    return std::string_view(text).substr(entry.bounds[i], entry.bounds[i + 1] - entry.bounds[i]);
  }
};

// Takes the record whose lines end the text; false (the lines dropped) once there are more than
// kMaxRecords.
bool Take_Three_Line_Record(ThreeLineRecords& result, FindingLog& depth_log, FindingLog& tail_log,
                            ThreeLineRecords::Entry& entry) {
  const int r = static_cast<int>(result.entries.size());
  entry.first_line = 3 * r + 1;
  if (!tail_log.Count_Taken(r, kMaxRecords, entry.first_line, "记录")) {
    result.text.resize(entry.bounds[0]);
    return false;
  }
  const std::string_view first = result.Line(entry, 0), second = result.Line(entry, 1);
  entry.empty_depth_line = 0;
  if (first.empty() || second.empty()) entry.empty_depth_line = entry.first_line + (first.empty() ? 0 : 1);
  entry.in_range = Note_Depths(depth_log, entry.first_line, {first, second});
  entry.findings_end = static_cast<std::uint32_t>(result.depth_findings.size());
  result.entries.push_back(entry);
  return true;
}

// Whether the options take the record (Take_Three_Line_View).
bool Is_Taken(const ThreeLineRecords::Entry& entry, ThreeLineOptions options) {
  return entry.in_range && !(options.skip_empty_depths && entry.empty_depth_line);
}

void Make_Record_Views(ThreeLineRecords& result) {
  result.records.reserve(result.entries.size());
  result.record_lines.reserve(result.entries.size());
  result.all_taken = {true, true};
  for (const auto& entry : result.entries) {
    result.records.push_back({result.Line(entry, 0), result.Line(entry, 1), result.Line(entry, 2)});
    result.record_lines.push_back(entry.first_line);
    for (const bool skip : {false, true})
      result.all_taken[skip] = result.all_taken[skip] && Is_Taken(entry, {.skip_empty_depths = skip});
  }
}

ThreeLineRecords Parse_Records(std::string_view bytes, const std::string& file) {
  ThreeLineRecords result;
  result.file = file;
  result.text.reserve(bytes.size());
  result.entries.reserve(Count_Line_Ends(bytes) / 3);
  FindingLog depth_log(result.depth_findings, file);
  FindingLog tail_log(result.tail_findings, file);
  ThreeLineRecords::Entry entry;
  bool taking = true;  // past the record limit the lines are only counted
  base::For_Each_Decoded_Line(bytes, [&](std::string_view line) {
    const auto in_record = static_cast<std::size_t>(result.line_count++ % 3);
    if (!taking) return true;
    entry.bounds[in_record] = static_cast<std::uint32_t>(result.text.size());
    result.text += line;
    entry.bounds[in_record + 1] = static_cast<std::uint32_t>(result.text.size());
    if (in_record == 2) taking = Take_Three_Line_Record(result, depth_log, tail_log, entry);
    return true;
  });
  result.partial_record = result.line_count % 3 != 0;
  if (!taking) return result;
  if (result.partial_record) result.text.resize(entry.bounds[0]);
  Note_Partial_Record(tail_log, result.line_count, result.line_count / 3 * 3, 3);
  return result;
}

std::shared_ptr<const ThreeLineRecords> Parse_Three_Line_Records(std::string_view bytes,
                                                                 const std::string& file) {
  auto result = std::make_shared<ThreeLineRecords>(Parse_Records(bytes, file));
  Make_Record_Views(*result);
  return result;
}

// The intervals of a file's split lines, after the findings of the split.
IntervalFile Take_Interval_File(const FieldLineFile& lines, const std::string& file,
                                IntervalOptions options) {
  IntervalFile result;
  result.findings = lines.findings;
  FindingLog log(result.findings, file);
  result.intervals = Take_Intervals(lines.lines, options, log);
  return result;
}

// The file as read with the options: a record with an empty depth is skipped with a finding
// (skip_empty_depths) or taken with the findings of its other depth; one past the limit is left out.
// When every record is taken the view hands out the parse's own lists.
ThreeLineFile Take_Three_Line_View(const std::shared_ptr<const ThreeLineRecords>& parse,
                                   ThreeLineOptions options) {
  ThreeLineFile view;
  view.line_count = parse->line_count;
  view.partial_record = parse->partial_record;
  FindingLog log(view.findings, parse->file);
  const auto taken = [&](const ThreeLineRecords::Entry& entry) { return Is_Taken(entry, options); };
  std::size_t taken_count = 0;
  std::size_t findings_begin = 0;
  for (const auto& entry : parse->entries) {
    const auto depth_findings = parse->depth_findings.begin();
    const std::size_t begin = std::exchange(findings_begin, entry.findings_end);
    if (options.skip_empty_depths && entry.empty_depth_line) {
      log.Add(entry.empty_depth_line, base::Severity::Warning, kEmptyField,
              std::string(kDepth) + "为空，该条记录不读");
      continue;
    }
    view.findings.insert(view.findings.end(), depth_findings + static_cast<std::ptrdiff_t>(begin),
                         depth_findings + static_cast<std::ptrdiff_t>(entry.findings_end));
    if (taken(entry)) ++taken_count;
  }
  view.findings.insert(view.findings.end(), parse->tail_findings.begin(), parse->tail_findings.end());
  if (taken_count == parse->entries.size()) {
    view.records = KeptList<ThreeLineRecord>::Viewed(parse, parse->records);
    view.record_lines = KeptList<int>::Viewed(parse, parse->record_lines);
    return view;
  }
  std::vector<ThreeLineRecord> records;
  std::vector<int> record_lines;
  records.reserve(taken_count);
  record_lines.reserve(taken_count);
  for (std::size_t i = 0; i < parse->entries.size(); ++i) {
    if (!taken(parse->entries[i])) continue;
    records.push_back(parse->records[i]);
    record_lines.push_back(parse->record_lines[i]);
  }
  // A list of its own still views the parse's text: it keeps the parse alive.
  view.records = KeptList<ThreeLineRecord>::Owned(std::move(records), parse);
  view.record_lines = KeptList<int>::Owned(std::move(record_lines));
  return view;
}

}  // namespace

FieldLine Split_Line(std::string_view line) {
  const auto comma = line.find(',');
  if (comma == std::string_view::npos) return {std::string(line), {}};
  return {std::string(line.substr(0, comma)), std::string(line.substr(comma + 1))};
}

std::optional<std::string> Read_Data_Bytes(const std::string& path, std::string* why) {
  std::string scratch;
  const auto bytes = View_Data_Bytes(path, scratch, why);
  if (!bytes) return std::nullopt;
  return bytes->data() == scratch.data() ? std::move(scratch) : std::string(*bytes);
}

std::optional<std::string_view> View_Data_Bytes(const std::string& path, std::string& scratch,
                                                std::string* why) {
  const auto found = base::Find_File(path);
  if (!found) {
    if (why) *why = "文件不存在";
    return std::nullopt;
  }
  return base::View_Data_File(*found, scratch, why);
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
  return Take_Three_Line_View(Parse_Three_Line_Records(bytes, file), options);
}

// The view is taken from the kept parse on each read: its records are the parse's lines, not copies.
std::optional<ThreeLineFile> Read_Three_Line_File(const std::string& path, ThreeLineOptions options) {
  std::optional<std::shared_ptr<const ThreeLineRecords>> scratch;
  const auto& records = Parsed_Once(scratch, path, Parse_Three_Line_Records);
  if (!records) return std::nullopt;
  return Take_Three_Line_View(*records, options);
}

// When every record is taken the parse's own list, without the view's findings.
KeptList<ThreeLineRecord> Read_Three_Line_Records(const std::string& path) {
  std::optional<std::shared_ptr<const ThreeLineRecords>> scratch;
  const auto& parse = Parsed_Once(scratch, path, Parse_Three_Line_Records);
  if (!parse) return {};
  if ((*parse)->all_taken[ThreeLineOptions{}.skip_empty_depths])
    return KeptList<ThreeLineRecord>::Viewed(*parse, (*parse)->records);
  return Take_Three_Line_View(*parse, {}).records;
}

std::vector<Interval> Take_Intervals(const std::vector<FieldLine>& lines, IntervalOptions options,
                                     FindingLog& log, int first_line) {
  return Take_Interval_Lines(lines, options, log, first_line);
}

namespace {

std::vector<Interval> Take_Interval_Lines(std::span<const FieldLine> lines, IntervalOptions options,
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
    const base::NumberReading depth = log.Read(number, kDepth, line.field1, "，下一段的顶不变");
    interval.bottom = depth.lenient;
    if (!log.Value_Taken(number, kDepth, interval.bottom, "，该行不读")) continue;
    interval.code = line.field2;
    interval.depth_text = line.field1;
    interval.line = number;
    intervals.push_back(std::move(interval));
    // A bottom that is not a number as a whole leaves the next interval starting where this began.
    if (depth.strict && std::isfinite(*depth.strict)) top = *depth.strict;
  }
  return intervals;
}

}  // namespace

IntervalFile Parse_Interval_File(std::string_view bytes, const std::string& file, IntervalOptions options) {
  return Take_Interval_File(Parse_Field_Line_File(bytes, file), file, options);
}

namespace {

// Made from the file's split lines, which the code lists read as well.
const std::optional<IntervalFile>& Kept_Interval_File(std::optional<IntervalFile>& scratch,
                                                      const std::string& path, IntervalOptions options) {
  return Kept_Or_Made(
      scratch, path, [&] { return Parse_How(Parse_Interval_File, options); },
      [&]() -> std::optional<IntervalFile> {
        std::optional<FieldLineFile> lines_scratch;
        const auto& lines = Parsed_Once(lines_scratch, path, Parse_Field_Line_File);
        if (!lines) return std::nullopt;
        return Take_Interval_File(*lines, path, options);
      });
}

}  // namespace

std::optional<IntervalFile> Read_Interval_File(const std::string& path, IntervalOptions options) {
  std::optional<IntervalFile> scratch;
  const auto& intervals = Kept_Interval_File(scratch, path, options);
  if (&intervals == &scratch) return scratch;
  return intervals;
}

// Only the intervals are copied from the kept parse.
std::vector<Interval> Read_Intervals(const std::string& path, IntervalOptions options) {
  std::optional<IntervalFile> scratch;
  const auto& file = Kept_Interval_File(scratch, path, options);
  if (!file) return {};
  if (&file == &scratch) return std::move(scratch->intervals);
  return file->intervals;
}

RunFile Parse_Run_File(std::string_view bytes, const std::string& file) {
  RunFile result;
  FindingLog log(result.findings, file);
  auto lines = Split_Lines(bytes, log);
  if (lines.empty()) return result;
  result.header = std::move(lines.front());
  result.runs = Take_Interval_Lines(std::span<const FieldLine>(lines).subspan(1),
                                    {.skip_incomplete = false, .code_is_name = false}, log, 2);
  return result;
}

std::optional<RunFile> Read_Run_File(const std::string& path) { return Read_Parsed(path, Parse_Run_File); }

}  // namespace vever::data
