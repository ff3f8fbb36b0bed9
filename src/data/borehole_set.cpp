#include "data/borehole_set.h"

#include <cmath>
#include <optional>
#include <vector>

#include "base/line_file.h"
#include "base/numbers.h"
#include "data/hole_folder.h"
#include "data/profile_file.h"
#include "data/record_readers.h"

namespace vever::data {

namespace {

constexpr int kHeaderLines = 7;
constexpr int kCptHoleType = 6;

std::string Hole_X_Text(double distance, double h_scale) {
  // Without a scale (the .PM check reports it) the position stays in metres.
  if (h_scale != 0) {
    const double x = distance / h_scale;
    if (std::isfinite(x)) return base::Format_General(x);
  }
  return base::Format_General(distance);
}

// The hole type of a header's first line: field 2 taken strictly and rounded down, "1" when
// field 2 is empty; nullopt when it is not a number.
std::optional<double> Header_Hole_Type(const std::string& line) {
  const auto fields = Split_Line(line);
  if (fields.field2.empty()) return 1;
  const auto type = base::Strict_Number(fields.field2);
  if (!type || !std::isfinite(*type)) return std::nullopt;
  return std::floor(*type);
}

// Fills the header values of hole i from its .ZK lines; false when a line was missing or faulty.
// Lines that are present are taken even when a later one is missing.
bool Fill_Hole_Header(context::BoreholeSet& set, int i, const std::vector<std::string>& lines) {
  bool ok = lines.size() >= kHeaderLines;
  const auto line = [&](int n) -> const std::string* {
    return n <= static_cast<int>(lines.size()) ? &lines[n - 1] : nullptr;
  };
  std::optional<double> type;
  if (const auto* first = line(1)) {
    type = Header_Hole_Type(*first);
    if (type) set.hole_type[i] = base::Format_General(*type);
    else ok = false;
  }
  if (const auto* second = line(2)) {
    set.hole_depth[i] = base::Format_General(base::Lenient_Number(Split_Line(*second).field1));
  }
  if (const auto* third = line(3)) set.hole_top[i] = base::Format_General(base::Lenient_Number(*third));
  if (const auto* fifth = line(5)) {
    set.hole_cpt_info[i] = type && *type == kCptHoleType ? Split_Line(*fifth).field1 : "0";
  }
  return ok;
}

}  // namespace

std::string Hole_File(const context::Context& ctx, std::string_view hole_name,
                      std::string_view extension) {
  std::string path = ctx.zk_dir;
  path += '/';
  path += hole_name;
  path += extension;
  return Resolve_Data_File(path);
}

std::string Hole_File(const context::Context& ctx, int hole, std::string_view extension) {
  if (hole < 0 || hole >= ctx.boreholes.Hole_Count()) return {};
  return Hole_File(ctx, ctx.boreholes.hole_names[hole], extension);
}

std::optional<std::string> Find_Hole_File(const context::Context& ctx, std::string_view hole_name,
                                          std::string_view extension) {
  return Find_Data_File(Hole_File(ctx, hole_name, extension));
}

std::optional<std::string> Find_Hole_File(const context::Context& ctx, int hole,
                                          std::string_view extension) {
  if (hole < 0 || hole >= ctx.boreholes.Hole_Count()) return std::nullopt;
  return Find_Hole_File(ctx, ctx.boreholes.hole_names[hole], extension);
}

int Count_Records(const std::string& path, int lines_per_record) {
  if (lines_per_record <= 0) return 0;
  const auto lines = base::Read_Line_File(path);
  if (!lines) return 0;
  return static_cast<int>(lines->size() / static_cast<std::size_t>(lines_per_record));
}

void Read_Hole_List(context::Context& ctx, const std::string& path, int last_index) {
  auto& set = ctx.boreholes;
  const std::size_t count = last_index >= 0 ? static_cast<std::size_t>(last_index) + 1 : 0;
  set.hole_names.assign(count, {});
  set.hole_x.assign(count, {});
  const auto lines = base::Read_Line_File(path);
  const std::size_t available = lines ? lines->size() : 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (3 * i < available) set.hole_names[i] = (*lines)[3 * i];
    const std::string distance = 3 * i + 1 < available ? (*lines)[3 * i + 1] : std::string();
    set.hole_x[i] = Hole_X_Text(base::Lenient_Number(distance), ctx.profile.h_scale);
  }
}

bool Read_Hole_Headers(context::Context& ctx) {
  auto& set = ctx.boreholes;
  const std::size_t count = set.hole_names.size();
  set.hole_depth.assign(count, {});
  set.hole_top.assign(count, {});
  set.hole_type.assign(count, {});
  set.hole_cpt_info.assign(count, {});
  bool ok = true;
  for (std::size_t i = 0; i < count; ++i) {
    const auto found = Find_Hole_File(ctx, static_cast<int>(i), ".ZK");
    if (!found) continue;
    const auto lines = base::Read_Line_File(*found);
    if (!lines) {
      ctx.Record_Diagnostic("Read_Hole_Headers", "cannot be read", *found);
      ok = false;
      continue;
    }
    if (!Fill_Hole_Header(set, static_cast<int>(i), *lines)) {
      ctx.Record_Diagnostic("Read_Hole_Headers", "fewer than seven lines or a hole type that is not a number",
                            *found);
      ok = false;
    }
  }
  if (!ok) ctx.ui.Show_Message(kHoleHeaderError);
  return ok;
}

bool Load_Borehole_Set(context::Context& ctx) {
  const std::string list = Sibling_File(ctx, ".-k");
  const int holes = Count_Records(list, 3);
  if (holes <= 0) return false;
  Read_Hole_List(ctx, list, holes - 1);
  if (!Read_Hole_Headers(ctx)) return false;
  for (const char* extension : {".-c", ".-b", ".-g", ".-m"}) Collect_Codes(ctx, extension);
  Scan_Legend_Items(ctx);
  return true;
}

}  // namespace vever::data
