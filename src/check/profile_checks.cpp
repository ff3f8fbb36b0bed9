/*
 * Measures the files of one profile against each other and reports what does not fit as findings
 * on the CheckRun. Check_Profile comes first: it turns the .PM values into a ProfileFrame and then
 * tests points and records against that frame. Check_Hole_List needs the frame for the hole
 * distances, and Check_Profile_Extent needs the results of both. A missing or unusable .PM value
 * leaves its optional in the frame empty, and the tests that depend on it are then left open on
 * that side or skipped, so one bad parameter does not set off further findings. Elevation_At only
 * interpolates and reports nothing.
 */
#include "check/profile_checks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "base/line_file.h"
#include "base/numbers.h"
#include "base/text_codec.h"
#include "data/borehole_set.h"
#include "data/hole_folder.h"
#include "data/profile_file.h"
#include "data/record_readers.h"

namespace vever::check {

namespace {

using base::Severity;

constexpr double kSlack = 1e-6;  // m; equal within the rounding of the data files

// The .PM lines (0-based slots) whose numbers the drawing takes.
constexpr int kHScaleSlot = 6;
constexpr int kVScaleSlot = 7;
constexpr int kTopSlot = 8;
constexpr int kBottomSlot = 9;
constexpr int kLengthSlot = 11;

// A profile this many times longer than the furthest hole or terrain point is taken as a typing
// mistake; so is one longer than this on paper (a long tunnel profile is a few metres of sheet).
constexpr double kLengthOverData = 5;
constexpr double kLongestPaper = 20'000;  // mm

std::string Text(double value) { return base::Format_General(value); }

// A file shorter than the slot yields an empty string, which Pm_Number turns into nullopt, so a
// truncated .PM behaves like one with empty lines.
std::string Slot(const std::vector<std::string>& lines, int slot) {
  return slot < static_cast<int>(lines.size()) ? lines[slot] : std::string();
}

// The number the drawing takes from a line (nullopt for an empty one, which the reader reports).
std::optional<double> Pm_Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return base::Lenient_Number(text);
}

// Gives the number only when it is finite and above zero. An empty field and a refused one both
// come back as nullopt, but only the refused one adds a finding here.
std::optional<double> Positive(CheckRun& run, const std::string& name, int slot, const char* field,
                               const std::string& text) {
  const auto value = Pm_Number(text);
  if (!value) return std::nullopt;
  if (std::isfinite(*value) && *value > 0) return value;
  run.Add(name, slot + 1, Severity::Error, kBadValue,
          std::string(field) + " " + Text(*value) + " 不能用，应为正数");
  return std::nullopt;
}

void Check_Pm_Values(CheckRun& run, const std::string& name, const std::vector<std::string>& lines,
                     ProfileFrame& frame) {
  frame.horizontal_scale = Positive(run, name, kHScaleSlot, "水平比例", Slot(lines, kHScaleSlot));
  // Called for its finding alone; the vertical scale is not kept in the frame.
  Positive(run, name, kVScaleSlot, "垂直比例", Slot(lines, kVScaleSlot));
  frame.length =
      Positive(run, name, kLengthSlot, "剖面长度", data::Split_Line(Slot(lines, kLengthSlot)).field1);
  frame.top = Pm_Number(Slot(lines, kTopSlot));
  frame.bottom = Pm_Number(Slot(lines, kBottomSlot));
  // Must run before the comparison below: a NaN limit compares false with everything and would
  // pass as a valid pair.
  for (auto* limit : {&frame.top, &frame.bottom})
    if (*limit && !std::isfinite(**limit)) limit->reset();
  if (frame.top && frame.bottom && *frame.top <= *frame.bottom) {
    run.Add(name, kBottomSlot + 1, Severity::Error, kBadValue,
            "高程下限 " + Text(*frame.bottom) + " 不低于高程上限 " + Text(*frame.top));
    // Which of the two is wrong cannot be told, so both are dropped and the later elevation tests
    // are unbounded.
    frame.top.reset();
    frame.bottom.reset();
  }
}

// An absent limit does not restrict. With a length of 100, a distance of 100.0000005 still counts
// as inside, while 100.00001 does not. A NaN value is outside as soon as one limit is present.
bool Inside(double value, const std::optional<double>& low, const std::optional<double>& high) {
  return (!low || value >= *low - kSlack) && (!high || value <= *high + kSlack);
}

// One finding for the points of a file that lie outside the profile, at the first of them.
std::vector<data::ProfilePoint> Check_Point_File(CheckRun& run, const std::string& path,
                                                 const ProfileFrame& frame) {
  const auto file = run.Open(path);
  if (!file) return {};
  auto parsed = data::Parse_Point_File(file->bytes, file->name);
  run.Take(parsed.findings);
  // The parser keeps no line numbers; the kept lines are the ones with both fields numbers.
  const auto lines = base::Decode_Lines(file->bytes);
  int outside = 0;
  int first_outside = 0;
  int backwards_line = 0;
  std::optional<double> last_distance;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto fields = data::Split_Line(lines[i]);
    const auto d = base::Strict_Number(fields.field1);
    const auto z = base::Strict_Number(fields.field2);
    if (!d || !z) continue;
    if (!Inside(*d, 0.0, frame.length) || !Inside(*z, frame.bottom, frame.top)) {
      if (outside++ == 0) first_outside = static_cast<int>(i) + 1;
    }
    // Only the first step back is remembered. Equal distances pass, so a vertical step in the line
    // is no finding; for distances 10, 5, 7 the line with the 5 is reported.
    if (last_distance && *d < *last_distance && !backwards_line) backwards_line = static_cast<int>(i) + 1;
    last_distance = d;
  }
  if (outside > 0) {
    run.Add(file->name, first_outside, Severity::Warning, kOutsideProfile,
            std::to_string(outside) + " 个点在剖面范围之外（距离 0–" +
                (frame.length ? Text(*frame.length) : "?") + " m，高程 " +
                (frame.bottom ? Text(*frame.bottom) : "?") + "–" + (frame.top ? Text(*frame.top) : "?") +
                " m），从此行起");
  }
  if (backwards_line) {
    run.Add(file->name, backwards_line, Severity::Warning, kOrder, "距离小于上一点，折线在此往回画");
  }
  // The explicit move is needed because a member of a local object would otherwise be copied on
  // return.
  return std::move(parsed.points);
}

// Sibling files of one record per line, field 1 a distance (".-j", ".-g") or an elevation (".-xw").
void Check_Record_File(CheckRun& run, const std::string& path, const char* field, bool distance,
                       const ProfileFrame& frame) {
  const auto file = run.Open(path);
  if (!file) return;
  auto log = run.Log(file->name);
  const auto lines = base::Decode_Lines(file->bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const auto fields = data::Split_Line(lines[i]);
    // A line with both fields empty is passed over silently; one that has only its second field is
    // logged as skipped just below.
    if (fields.field1.empty() && fields.field2.empty()) continue;
    if (fields.field1.empty()) {
      log.Empty_Skipped(number, field);
      continue;
    }
    const double value = log.Lenient(number, field, fields.field1);
    // A field that is not strictly a number has already gone through the log, and its lenient
    // value is not held against the frame.
    if (!base::Strict_Number(fields.field1)) continue;
    const bool inside = distance ? Inside(value, 0.0, frame.length) : Inside(value, frame.bottom, frame.top);
    if (!inside) {
      run.Add(file->name, number, Severity::Warning, kOutsideProfile,
              std::string(field) + " " + Text(value) + " 在剖面范围之外");
    }
  }
}

}  // namespace

// Takes the first segment whose span holds the distance, whichever way the segment runs. For
// points (0, 100) and (10, 120), a distance of 2.5 gives 100 + 20 * 2.5 / 10 = 105.
std::optional<double> Elevation_At(const std::vector<data::ProfilePoint>& line, double distance) {
  for (std::size_t i = 1; i < line.size(); ++i) {
    const auto& a = line[i - 1];
    const auto& b = line[i];
    if (distance < std::min(a.distance, b.distance) || distance > std::max(a.distance, b.distance)) continue;
    // A vertical segment would divide by zero below, so its first point decides.
    if (a.distance == b.distance) return a.elevation;
    return a.elevation + (b.elevation - a.elevation) * (distance - a.distance) / (b.distance - a.distance);
  }
  // A single point forms no segment and the loop never runs; it answers only for exactly its own
  // distance.
  if (line.size() == 1 && line[0].distance == distance) return line[0].elevation;
  return std::nullopt;
}

ProfileFrame Check_Profile(CheckRun& run, const std::string& pm_base) {
  ProfileFrame frame;
  const auto file = run.Open(pm_base + ".PM");
  if (!file) {
    // The file is looked up again so that the missing-file finding is added only when there is
    // none, not when it exists but could not be opened. The frame is returned empty in both cases.
    if (!data::Find_Data_File(pm_base + ".PM"))
      run.Add(run.Name_Of(pm_base + ".PM"), 0, Severity::Error, data::kMissingFile, "剖面数据文件不存在");
    return frame;
  }
  frame.found = true;
  frame.pm_name = file->name;
  const auto pm = data::Parse_Pm_File(file->bytes, file->name);
  run.Take(pm.findings);
  // Has to come before the point and record files, which are tested against the length and limits
  // it fills in.
  Check_Pm_Values(run, file->name, pm.lines, frame);
  for (int n = 0; n <= 9; ++n) {
    const std::string path = pm_base + ".-d" + std::to_string(n);
    auto points = Check_Point_File(run, path, frame);
    if (n == 0) {
      frame.terrain = std::move(points);
      frame.terrain_name = run.Name_Of(data::Resolve_Data_File(path));
    }
  }
  for (int n = 0; n <= 4; ++n) Check_Point_File(run, pm_base + ".-f" + std::to_string(n), frame);
  Check_Point_File(run, pm_base + ".-kw", frame);
  Check_Record_File(run, pm_base + ".-j", "距离", true, frame);
  Check_Record_File(run, pm_base + ".-g", "距离", true, frame);
  Check_Record_File(run, pm_base + ".-xw", "水位", false, frame);
  return frame;
}

std::vector<ListedHole> Check_Hole_List(CheckRun& run, const std::string& pm_base,
                                        const ProfileFrame& frame) {
  const auto file = run.Open(pm_base + ".-k");
  if (!file) {
    if (!data::Find_Data_File(pm_base + ".-k"))
      run.Add(run.Name_Of(pm_base + ".-k"), 0, Severity::Warning, data::kMissingFile,
              "没有钻孔表文件，图上不画钻孔");
    return {};
  }
  const auto list = data::Parse_Hole_List(file->bytes, file->name);
  run.Take(list.findings);
  std::vector<ListedHole> holes;
  std::unordered_map<std::string, int> name_lines;
  std::map<double, std::string> positions;
  for (std::size_t i = 0; i < list.names.size(); ++i) {
    ListedHole hole{list.names[i], list.distances[i], file->name, static_cast<int>(3 * i) + 1};
    const int distance_line = hole.line + 1;
    if (hole.name.empty()) continue;
    // Names are compared without regard to ASCII case, so "zk1" after "ZK1" is a duplicate. The
    // first one stays, and the later one is left out of the result.
    const auto [seen, added] = name_lines.try_emplace(base::To_Upper_Ascii(hole.name), hole.line);
    if (!added) {
      run.Add(file->name, hole.line, Severity::Error, kDuplicateHole,
              "孔号“" + hole.name + "”与第 " + std::to_string(seen->second) + " 行重复");
      continue;
    }
    // The tests form one chain, so a hole gets at most one finding for its distance. This one must
    // be first: a NaN key would break the ordering of the positions map.
    if (!std::isfinite(hole.distance)) {
      run.Add(file->name, distance_line, Severity::Error, kBadValue, "距离不是有限的数");
    } else if (!Inside(hole.distance, 0.0, frame.length)) {
      run.Add(file->name, distance_line, Severity::Warning, kOutsideProfile,
              "钻孔" + hole.name + "的距离 " + Text(hole.distance) + " 在剖面长度之外");
    } else if (const auto [other, free] = positions.try_emplace(hole.distance, hole.name); !free) {
      run.Add(file->name, distance_line, Severity::Warning, kSamePosition,
              "钻孔" + hole.name + "与" + other->second + "在同一位置 " + Text(hole.distance) + " m");
    } else if (!holes.empty() && hole.distance < holes.back().distance) {
      run.Add(file->name, distance_line, Severity::Warning, kOrder,
              "钻孔表应从左到右排列：距离 " + Text(hole.distance) + " 小于上一孔" + holes.back().name +
                  "的 " + Text(holes.back().distance));
    }
    // Holes with a doubtful distance are still returned, even with one that is not finite, so
    // users of the list must test the distance themselves.
    holes.push_back(std::move(hole));
  }
  return holes;
}

void Check_Profile_Extent(CheckRun& run, const ProfileFrame& frame, const std::vector<ListedHole>& holes) {
  if (!frame.length) return;
  const double length = *frame.length;
  // Stays 0 when there is neither terrain nor a hole to the right of 0, and the comparison with
  // the data is then skipped.
  double furthest = 0;
  for (const auto& point : frame.terrain)
    if (std::isfinite(point.distance)) furthest = std::max(furthest, point.distance);
  for (const auto& hole : holes)
    if (std::isfinite(hole.distance)) furthest = std::max(furthest, hole.distance);
  // With data reaching 120 m the bound is 600 m, so a length of 1000 m is reported and one of 500
  // m is not.
  if (furthest > 0 && length > kLengthOverData * furthest) {
    run.Add(frame.pm_name, kLengthSlot + 1, Severity::Warning, kLongProfile,
            "剖面长度 " + Text(length) + " m 远超钻孔和地形线所及的 " + Text(furthest) +
                " m，图会拉得很长：长度是否多打了一位？");
  }
  if (frame.horizontal_scale) {
    // Metres to millimetres, then divided by the scale, which Positive has ensured is above zero.
    // A length of 12000 m at 1:500 gives 24000 mm, over the bound, and is reported as 24 m.
    const double paper = length * 1000 / *frame.horizontal_scale;
    if (paper > kLongestPaper) {
      run.Add(frame.pm_name, kHScaleSlot + 1, Severity::Warning, kLongProfile,
              "按水平比例 1:" + Text(*frame.horizontal_scale) + "，" + Text(length) + " m 长的剖面在图上长 " +
                  Text(std::round(paper / 1000)) + " m：比例是否有误？");
    }
  }
}

}  // namespace vever::check
