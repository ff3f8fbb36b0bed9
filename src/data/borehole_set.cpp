/*
 * Loads a data set's holes into the shared context in stages that build on each other. The hole
 * list gives names and distances, the names locate each hole's files, and the headers fill arrays
 * that share the index of the names; code lists and legend items come last. The Parse functions
 * work without the context and return values together with findings, while the functions that take
 * the context store the values and show messages. The profile's horizontal scale must be in the
 * context before the list is stored, because positions are converted at that point.
 */
#include "data/borehole_set.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/file_lookup.h"
#include "base/line_file.h"
#include "base/numbers.h"
#include "base/read_cache.h"
#include "base/text_codec.h"
#include "data/data_limits.h"
#include "data/file_messages.h"
#include "data/findings.h"
#include "data/hole_folder.h"
#include "data/profile_file.h"
#include "data/record_readers.h"

namespace vever::data {

namespace {

constexpr int kHeaderLines = 7;
constexpr int kCptHoleType = 6;

// A distance of 250 with a scale of 2 gives "125". A scale so small that the quotient overflows is
// treated like a missing one and gives "250".
std::string Hole_X_Text(double distance, double h_scale) {
  // Without a scale (the .PM check reports it) the position stays in metres.
  if (h_scale != 0) {
    const double x = distance / h_scale;
    if (std::isfinite(x)) return base::Format_General(x);
  }
  return base::Format_General(distance);
}

void Add_Findings(base::Findings* sink, const base::Findings& found) {
  if (sink) sink->insert(sink->end(), found.begin(), found.end());
}

void Store_Hole_List(context::Context& ctx, const HoleList& list) {
  auto& set = ctx.boreholes;
  set.hole_names = list.names;
  set.hole_x.clear();
  // The scale is applied once, here; a later change of h_scale does not reach the stored positions
  // until the list is loaded again.
  for (double distance : list.distances) set.hole_x.push_back(Hole_X_Text(distance, ctx.profile.h_scale));
}

// The hole type of a header's first line: field 2 taken strictly and rounded down, 1 when field 2
// is empty; nullopt when it is not a number.
std::optional<double> Header_Hole_Type(FindingLog& log, const std::string& line) {
  const auto fields = Split_Line(line);
  if (fields.field2.empty()) return 1;
  const auto type = log.Strict(1, "钻孔类型", fields.field2, "", base::Severity::Error);
  if (!type) return std::nullopt;
  // A type written as 6.7 becomes 6 and is then handled as a cone penetration hole.
  return std::floor(*type);
}

// Lines that are present are stored even when a later one is missing.
void Store_Hole_Header(context::BoreholeSet& set, std::size_t i, const HoleHeader& header) {
  if (header.type) set.hole_type[i] = base::Format_General(*header.type);
  if (header.depth) set.hole_depth[i] = base::Format_General(*header.depth);
  if (header.top) set.hole_top[i] = base::Format_General(*header.top);
  if (header.cpt_info) set.hole_cpt_info[i] = *header.cpt_info;
}

}  // namespace

namespace {

// The hole's file as the data set names it, before its letter case is matched.
std::string Hole_Path(const context::Context& ctx, std::string_view hole_name, std::string_view extension) {
  std::string path = ctx.zk_dir;
  path += '/';
  path += hole_name;
  path += extension;
  return path;
}

// Whether the name, lower-cased, is one of the holes' files: a hole's name with ".zk", or with
// ".-" and one or two characters (".-c", ".-j1"); the folder's other files (a photo, a workbook)
// are no hole data.
bool Is_Hole_File_Name(std::string_view lower, const std::unordered_set<std::string_view>& holes) {
  if (lower.ends_with(".zk")) return holes.contains(lower.substr(0, lower.size() - 3));
  // The last ".-" is the one that counts, so a hole whose own name contains ".-" is still
  // recognised. The length test counts the two separator characters, which is why it allows 3 to
  // 4.
  const auto dash = lower.rfind(".-");
  if (dash == std::string_view::npos || lower.size() - dash < 3 || lower.size() - dash > 4) return false;
  return holes.contains(lower.substr(0, dash));
}

// Every file of the listed holes read into the command's cache at once, before the load and the
// drawing ask for them one by one.
void Read_Hole_Files_Ahead(const context::Context& ctx) {
  const auto& names = ctx.boreholes.hole_names;
  // Without a cache there is nowhere to keep the files, and the path built below needs at least
  // one name.
  if (names.empty() || !base::Current_Read_Cache()) return;
  std::vector<std::string> lower_names;
  lower_names.reserve(names.size());
  for (const auto& name : names) lower_names.push_back(base::To_Lower_Ascii(name));
  // The set holds views into lower_names, so that vector must stay alive and unchanged while the
  // set is in use.
  const std::unordered_set<std::string_view> holes(lower_names.begin(), lower_names.end());
  std::string lower;
  base::Read_Ahead(base::Files_Beside(Hole_Path(ctx, names.front(), ".ZK"), [&](std::string_view name) {
    lower = base::To_Lower_Ascii(name);
    return Is_Hole_File_Name(lower, holes);
  }));
}

}  // namespace

std::string Hole_File(const context::Context& ctx, std::string_view hole_name, std::string_view extension) {
  return Resolve_Data_File(Hole_Path(ctx, hole_name, extension));
}

std::string Hole_File(const context::Context& ctx, int hole, std::string_view extension) {
  // An index outside the hole list gives an empty path here, and nullopt in the matching
  // Find_Hole_File, instead of reading past the names.
  if (hole < 0 || hole >= ctx.boreholes.Hole_Count()) return {};
  return Hole_File(ctx, ctx.boreholes.hole_names[hole], extension);
}

std::optional<std::string> Find_Hole_File(const context::Context& ctx, std::string_view hole_name,
                                          std::string_view extension) {
  return Find_Data_File(Hole_Path(ctx, hole_name, extension));  // it matches the letter case itself
}

std::optional<std::string> Find_Hole_File(const context::Context& ctx, int hole, std::string_view extension) {
  if (hole < 0 || hole >= ctx.boreholes.Hole_Count()) return std::nullopt;
  return Find_Hole_File(ctx, ctx.boreholes.hole_names[hole], extension);
}

HoleList Parse_Hole_List(std::string_view bytes, const std::string& file) {
  const auto lines = base::Decode_Lines(bytes);
  HoleList list;
  FindingLog log(list.findings, file);
  const std::size_t holes = lines.size() / 3;
  for (std::size_t i = 0; i < holes; ++i) {
    const int first_line = static_cast<int>(3 * i) + 1;
    // Past the record limit the holes read so far are still returned.
    if (!log.Count_Taken(static_cast<int>(i), kMaxRecords, first_line, "钻孔")) return list;
    const std::string& name = lines[3 * i];
    if (name.empty()) log.Add(first_line, base::Severity::Warning, kEmptyField, "孔号为空，该孔没有数据");
    // A refused name or distance skips the whole record, so names and distances stay the same
    // length and share an index.
    if (!log.Name_Taken(first_line, "孔号", name, "，该孔不读")) continue;
    const double distance = log.Lenient(first_line + 1, "距离", lines[3 * i + 1]);
    if (!log.Value_Taken(first_line + 1, "距离", distance, "，该孔不读")) continue;
    list.names.push_back(name);
    list.distances.push_back(distance);
  }
  if (lines.size() % 3 != 0) {
    log.Add(static_cast<int>(holes * 3) + 1, base::Severity::Warning, kPartialRecord,
            "末尾 " + std::to_string(lines.size() % 3) + " 行不足一个钻孔的三行，不读");
  }
  return list;
}

std::optional<HoleList> Read_Hole_List(const std::string& path) { return Read_Parsed(path, Parse_Hole_List); }

HoleHeader Parse_Hole_Header(std::string_view bytes, const std::string& file) {
  const auto lines = base::Decode_Lines(bytes);
  HoleHeader header;
  FindingLog log(header.findings, file);
  // Takes a line number counted from 1 and gives nullptr past the end of the file, so each field
  // below is read only if its line is there.
  const auto line = [&](int n) -> const std::string* {
    return n <= static_cast<int>(lines.size()) ? &lines[n - 1] : nullptr;
  };
  // A short file is reported but still parsed, so the values it does contain can be stored.
  if (lines.size() < kHeaderLines) {
    log.Add(0, base::Severity::Error, kShortFile,
            "只有 " + std::to_string(lines.size()) + " 行，钻孔总体参数需要 " + std::to_string(kHeaderLines) +
                " 行");
  }
  if (const auto* first = line(1)) header.type = Header_Hole_Type(log, *first);
  const auto in_range = [&](int n, const char* field, double value) -> std::optional<double> {
    if (!log.Value_Taken(n, field, value, "")) return std::nullopt;
    return value;
  };
  if (const auto* second = line(2))
    header.depth = in_range(2, "孔深", log.Lenient(2, "孔深", Split_Line(*second).field1));
  if (const auto* third = line(3)) header.top = in_range(3, "孔口高程", log.Lenient(3, "孔口高程", *third));
  if (const auto* fifth = line(5)) {
    // The type must be parsed before this line. When it is missing or not a number, the hole
    // counts as not being a cone penetration hole.
    header.cpt_info = header.type && *header.type == kCptHoleType ? Split_Line(*fifth).field1 : "0";
  }
  // A depth or elevation out of range was left empty above, so it makes the header incomplete just
  // as a missing line does.
  header.whole = lines.size() >= kHeaderLines && header.type && header.depth && header.top;
  return header;
}

bool Read_Hole_Headers(context::Context& ctx, base::Findings* findings) {
  auto& set = ctx.boreholes;
  const std::size_t count = set.hole_names.size();
  // Clearing to one empty entry per hole removes values of an earlier data set and keeps every
  // index valid for holes that are skipped below.
  set.hole_depth.assign(count, {});
  set.hole_top.assign(count, {});
  set.hole_type.assign(count, {});
  set.hole_cpt_info.assign(count, {});
  base::Findings found;
  bool ok = true;
  for (std::size_t i = 0; i < count; ++i) {
    const auto path = Find_Hole_File(ctx, static_cast<int>(i), ".ZK");
    if (!path) {
      found.push_back({Hole_File(ctx, static_cast<int>(i), ".ZK"), 0, base::Severity::Warning, kMissingFile,
                       "钻孔" + set.hole_names[i] + "没有总体参数文件"});
      // A hole without a header file is only a warning: its entries stay empty and the result is
      // not turned to false.
      continue;
    }
    const auto header = Read_Parsed_Into(found, *path, Parse_Hole_Header);
    if (!header) {
      ctx.Record_Diagnostic("Read_Hole_Headers", "cannot be read", *path);
      // The loop goes on after a failure, so one pass reports every faulty header and fills in the
      // remaining holes.
      ok = false;
      continue;
    }
    Store_Hole_Header(set, i, *header);
    if (!header->whole) {
      ctx.Record_Diagnostic(
          "Read_Hole_Headers",
          "fewer than seven lines, a hole type that is not a number or a value out of range", *path);
      ok = false;
    }
  }
  Add_Findings(findings, found);
  Show_Refusals(ctx, "Read_Hole_Headers", found);
  if (!ok) ctx.ui.Show_Message(kHoleHeaderError);
  return ok;
}

bool Load_Borehole_Set(context::Context& ctx, base::Findings* findings) {
  const std::string path = Sibling_File(ctx, ".-k");
  // A data set without a hole list has no holes; one that cannot be read is worth a message.
  if (!base::File_Exists(path)) return false;
  base::Findings found;
  const auto list = Read_Parsed_Into(found, path, Parse_Hole_List);
  Add_Findings(findings, found);
  Show_Refusals(ctx, "Load_Borehole_Set", found);
  // Up to here the stored holes are untouched, so a list without a usable hole leaves the earlier
  // set in place.
  if (!list || list->names.empty()) return false;
  Store_Hole_List(ctx, *list);
  // This needs the names just stored and has to precede the header reads to be of use to them.
  Read_Hole_Files_Ahead(ctx);
  // After a header failure the new names, positions and header values remain stored, while the
  // code lists and legend items are not rebuilt.
  if (!Read_Hole_Headers(ctx, findings)) return false;
  for (const char* extension : {".-c", ".-b", ".-g", ".-m"}) Collect_Codes(ctx, extension);
  Scan_Legend_Items(ctx);
  return true;
}

}  // namespace vever::data
