/*
 * Checks the files of one hole against each other and against the profile. Check_Hole opens the
 * header first, because it fills the depth, collar elevation and type in Hole that the later
 * checks read; a value left empty there drops the comparisons that need it. The later checks open
 * their files through CheckRun, take over the reader's findings where a reader parses the whole
 * file, and add their own. Apart from the header, a file that does not exist is passed over
 * without a finding.
 */
#include "check/hole_checks.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/line_file.h"
#include "base/numbers.h"
#include "base/text_codec.h"
#include "data/borehole_set.h"
#include "data/hole_folder.h"
#include "data/record_readers.h"

namespace vever::check {

namespace {

using base::Severity;

constexpr double kSlack = 0.005;  // m: depths are written to the centimetre

std::string Text(double value) { return base::Format_General(value); }

// What the checks of one hole share. It refers to the caller's ListedHole and must not outlive it;
// an empty depth or top means unknown or unusable.
struct Hole {
  const ListedHole& listed;
  std::string base;  // zk_dir + "/" + name
  std::optional<double> depth;
  std::optional<double> top;
  bool cpt = false;
};

// NaN makes every < and > false and would slip through the range checks, so it counts as missing,
// as infinity does.
std::optional<double> Finite(std::optional<double> value) {
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

void Check_Header(CheckRun& run, Hole& hole, const ProfileFrame& frame) {
  const auto file = run.Open(hole.base + ".ZK");
  if (!file) {
    // Open returns nothing for an unreadable file too, but has then reported it. Only a missing
    // one is reported here, at the hole's line in the list, as there is no file to point to.
    if (!data::Find_Data_File(hole.base + ".ZK")) {
      run.Add(hole.listed.list_name, hole.listed.line, Severity::Warning, data::kMissingFile,
              "钻孔" + hole.listed.name + "没有总体参数文件 " + hole.listed.name + ".ZK，不能绘制");
    }
    return;
  }
  const auto header = data::Parse_Hole_Header(file->bytes, file->name);
  run.Take(header.findings);
  hole.cpt = header.type && *header.type == 6;
  hole.top = Finite(header.top);
  hole.depth = Finite(header.depth);
  // A depth the reader took as 0 has its finding; the other checks do without it.
  const bool depth_noted = std::any_of(header.findings.begin(), header.findings.end(),
                                       [](const base::Finding& f) { return f.line == 2; });
  const bool depth_lost =
      std::any_of(header.findings.begin(), header.findings.end(),
                  [](const base::Finding& f) { return f.line == 2 && f.code != data::kBentNumber; });
  if (depth_lost) hole.depth.reset();
  // Catches a depth such as 0 or -3 on which the reader had no finding; one already noted is not
  // reported twice.
  if (header.depth && !depth_noted && !(hole.depth && *hole.depth > 0)) {
    run.Add(file->name, 2, Severity::Error, kBadValue, "孔深 " + Text(*header.depth) + " 不能用，应为正数");
    hole.depth.reset();
  }
  if (hole.top && !frame.terrain.empty()) {
    const auto ground = Elevation_At(frame.terrain, hole.listed.distance);
    // No elevation at the hole's distance means no comparison. A ground of 102.3 and a collar of
    // 101.5 differ by 0.8 m, beyond the default tolerance of 0.5. The comparison uses the
    // unrounded ground; only the message rounds it.
    if (ground && std::abs(*ground - *hole.top) > run.Options().collar_tolerance) {
      run.Add(file->name, 3, Severity::Warning, kCollarTerrain,
              "孔口高程 " + Text(*hole.top) + " 与地形线 " + frame.terrain_name + " 在距离 " +
                  Text(hole.listed.distance) + " m 处的高程 " + Text(base::Round_Half_Away(*ground, 2)) +
                  " 相差超过 " + Text(run.Options().collar_tolerance) + " m");
    }
  }
  if (hole.top && hole.depth && frame.bottom && *hole.top - *hole.depth < *frame.bottom - kSlack) {
    run.Add(file->name, 2, Severity::Warning, kBelowProfile,
            "孔底高程 " + Text(base::Round_Half_Away(*hole.top - *hole.depth, 2)) + " 低于剖面高程下限 " +
                Text(*frame.bottom) + "，孔底画到图框之外");
  }
}

// Bottoms that do not increase and intervals deeper than the hole. A bottom that is not a number
// as a whole has its finding from the reader and is passed over here.
void Check_Interval_Depths(CheckRun& run, const std::string& name,
                           const std::vector<data::Interval>& intervals, const Hole& hole, const char* what) {
  for (const auto& interval : intervals) {
    if (!base::Strict_Number(interval.depth_text)) continue;
    // An equal bottom is an error too, since the interval would have no thickness. Bottoms 3, 8, 5
    // give one at the third, where top is 8. The test against the hole's depth follows only when
    // the order is right.
    if (interval.bottom <= interval.top) {
      run.Add(name, interval.line, Severity::Error, kDepthOrder,
              std::string(what) + " " + Text(interval.bottom) + " 不大于上一段的底 " + Text(interval.top) +
                  "，深度倒退");
    } else if (hole.depth && interval.bottom > *hole.depth + kSlack) {
      run.Add(name, interval.line, Severity::Warning, kOutsideHole,
              std::string(what) + " " + Text(interval.bottom) + " 深于孔深 " + Text(*hole.depth));
    }
  }
}

void Check_Layers(CheckRun& run, const Hole& hole) {
  const auto file = run.Open(hole.base + ".-c");
  if (!file) return;
  const auto parsed = data::Parse_Interval_File(file->bytes, file->name);
  run.Take(parsed.findings);
  Check_Interval_Depths(run, file->name, parsed.intervals, hole, "层底深度");
  for (const auto& layer : parsed.intervals) {
    if (!run.Has_Pattern(layer.code)) {
      run.Add(file->name, layer.line, Severity::Warning, kNoPattern,
              "岩性代号“" + layer.code + "”在支持库中没有填充图案 " + layer.code + ".pat");
    }
  }
  if (parsed.intervals.empty() || !hole.depth) return;
  const auto& last = parsed.intervals.back();
  // Works both ways: with a depth of 20, a last bottom of 18 and one of 21 are both reported, the
  // latter besides its finding from Check_Interval_Depths.
  if (base::Strict_Number(last.depth_text) && std::abs(last.bottom - *hole.depth) > kSlack) {
    run.Add(file->name, last.line, Severity::Warning, kDepthEnd,
            "最后一层的底 " + Text(last.bottom) + " 与孔深 " + Text(*hole.depth) + " 不符");
  }
}

// The weathering grades from the top down; "中" and "弱" are one grade.
struct Grade {
  const char* code;
  const char* label;
  int rank;
};
constexpr Grade kGrades[] = {{"f", "覆", 0}, {"4", "全", 1}, {"3", "强", 2}, {"5", "中", 3},
                             {"2", "弱", 3}, {"1", "微", 4}, {"0", "新", 5}};

// The whole code has to match, so "F" is found and "43" is not; null means a code outside the
// scale.
const Grade* Find_Grade(const std::string& code) {
  const std::string lower = base::To_Lower_Ascii(code);
  for (const Grade& grade : kGrades)
    if (lower == grade.code) return &grade;
  return nullptr;
}

void Check_Weathering(CheckRun& run, const Hole& hole) {
  const auto file = run.Open(hole.base + ".-g");
  if (!file) return;
  const auto parsed = data::Parse_Interval_File(file->bytes, file->name, {.skip_incomplete = false});
  run.Take(parsed.findings);
  Check_Interval_Depths(run, file->name, parsed.intervals, hole, "风化带底深");
  const Grade* deepest = nullptr;
  for (const auto& zone : parsed.intervals) {
    const Grade* grade = Find_Grade(zone.code);
    if (!grade) {
      run.Add(file->name, zone.line, Severity::Warning, kUnknownCode,
              "风化代号“" + zone.code + "”不在风化分级（f、4、3、5、2、1、0）之中");
      continue;
    }
    // Compares with the deepest grade so far, not with the zone just above: for codes 4, 5, 3, 3
    // both zones of code 3 are reported against "中". Equal ranks pass, so 5 and 2 may follow each
    // other in either order.
    if (deepest && grade->rank < deepest->rank) {
      run.Add(file->name, zone.line, Severity::Warning, kWeatheringOrder,
              std::string("“") + grade->label + "”在“" + deepest->label + "”之下，风化带次序颠倒");
    }
    if (!deepest || grade->rank > deepest->rank) deepest = grade;
  }
}

enum class TestKind { Lugeon, Permeability, Penetration, Sample };

// A permeability coefficient in E notation ("2.5E-5"): mantissa and exponent numbers.
bool Is_E_Notation(const std::string& text) {
  // Splits at the first E: "2.5e-5" gives "2.5" and "-5", and both have to be numbers. Without an
  // E a plain number such as 0.001 passes.
  const std::string upper = base::To_Upper_Ascii(text);
  const auto e = upper.find('E');
  if (e == std::string::npos) return base::Strict_Number(upper).has_value();
  return base::Strict_Number(upper.substr(0, e)) && base::Strict_Number(upper.substr(e + 1));
}

void Check_Test_Value(CheckRun& run, data::FindingLog& log, const std::string& name, int line, TestKind kind,
                      const std::string& value) {
  switch (kind) {
    case TestKind::Lugeon:
      log.Lenient(line, "透水率", value, "，归入第 1 级");
      break;
    case TestKind::Permeability:
      if (!Is_E_Notation(value)) {
        run.Add(name, line, Severity::Warning, data::kNotNumber,
                "渗透系数“" + value + "”不是数字（应写作如 2.5E-5）");
      }
      break;
    case TestKind::Sample: {
      const std::string sample_kind = base::To_Upper_Ascii(data::Split_Line(value).field2);
      static const char* const kKinds[] = {"", "1", "2", "A", "B", "D", "E"};
      if (std::find(std::begin(kKinds), std::end(kKinds), sample_kind) == std::end(kKinds)) {
        run.Add(name, line, Severity::Warning, kUnknownCode,
                "取样类型“" + data::Split_Line(value).field2 + "”不在取样类型（1、2、A、B、D、E）之中");
      }
      break;
    }
    case TestKind::Penetration:
      break;  // the blow count is written as it stands
  }
}

void Check_Tests(CheckRun& run, const Hole& hole, const char* extension, TestKind kind) {
  const auto file = run.Open(hole.base + extension);
  if (!file) return;
  const auto parsed = data::Parse_Three_Line_File(file->bytes, file->name);
  run.Take(parsed.findings);
  auto log = run.Log(file->name);
  // Samples may share a stretch of the hole; the other tests are reported when they overlap.
  const bool intervals_apart = kind != TestKind::Sample;
  std::optional<double> last_from, last_to;
  for (std::size_t r = 0; r < parsed.records.size(); ++r) {
    const auto& record = parsed.records[r];
    const int line = parsed.record_lines[r];
    Check_Test_Value(run, log, file->name, line + 2, kind, record[2]);
    const auto from = base::Strict_Number(record[0]);
    const auto to = base::Strict_Number(record[1]);
    // A record without two numbers is passed over and leaves last_from and last_to alone, so the
    // next is compared with the last usable one.
    if (!from || !to) continue;
    // The branches give a record one depth finding at the most, in this order. After 5–10, a start
    // of 9 overlaps, a start of 10 passes and a start of 4 is out of order, which hides its
    // overlap.
    if (*from < 0) {
      run.Add(file->name, line, Severity::Error, kBadValue, "起始深度 " + Text(*from) + " 为负");
    } else if (*to < *from) {
      run.Add(file->name, line + 1, Severity::Error, kDepthOrder,
              "终止深度 " + Text(*to) + " 小于起始深度 " + Text(*from) + "，深度倒退");
    } else if (hole.depth && *to > *hole.depth + kSlack) {
      run.Add(file->name, line + 1, Severity::Warning, kOutsideHole,
              "终止深度 " + Text(*to) + " 深于孔深 " + Text(*hole.depth));
    } else if (last_from && *from < *last_from) {
      run.Add(file->name, line, Severity::Warning, kOrder,
              "起始深度 " + Text(*from) + " 浅于上一条的 " + Text(*last_from) + "，记录应自上而下");
    } else if (intervals_apart && last_to && *from < *last_to - kSlack) {
      run.Add(file->name, line, Severity::Warning, kOverlap,
              "试验段 " + Text(*from) + "–" + Text(*to) + " 与上一段 " + Text(*last_from) + "–" +
                  Text(*last_to) + " 重叠");
    }
    // Done after a finding as well, so one wrong start is not repeated: for starts 5, 50, 10, 15
    // only 10 is out of order, as 15 is compared with 10.
    last_from = from;
    last_to = to;
  }
}

void Check_Water_Level(CheckRun& run, const Hole& hole) {
  const auto file = run.Open(hole.base + ".-l");
  if (!file) return;
  const auto lines = base::Decode_Lines(file->bytes);
  if (lines.empty()) return;
  const auto level = data::Split_Line(lines.front());
  auto log = run.Log(file->name);
  // A blank first line means no water level and is no problem; a second field without a depth is
  // reported.
  if (level.field1.empty()) {
    if (!level.field2.empty())
      run.Add(file->name, 1, Severity::Warning, data::kEmptyField, "水位深度为空，不画水位");
    return;
  }
  log.Lenient(1, "水位深度", level.field1);
  const auto depth = base::Strict_Number(level.field1);
  if (depth && (*depth < 0 || (hole.depth && *depth > *hole.depth + kSlack))) {
    run.Add(file->name, 1, Severity::Warning, kOutsideHole, "水位深度 " + Text(*depth) + " 不在孔内");
  }
}

void Check_Core_Runs(CheckRun& run, const Hole& hole, const char* extension, const char* what) {
  const auto file = run.Open(hole.base + extension);
  if (!file) return;
  const auto parsed = data::Parse_Run_File(file->bytes, file->name);
  run.Take(parsed.findings);
  Check_Interval_Depths(run, file->name, parsed.runs, hole, "回次底深");
  // T in both header fields means the records hold core lengths; otherwise they hold percentages.
  const bool lengths = parsed.header && base::Equal_Ignoring_Case(parsed.header->field1, "T") &&
                       base::Equal_Ignoring_Case(parsed.header->field2, "T");
  auto log = run.Log(file->name);
  for (const auto& core_run : parsed.runs) {
    if (lengths) {
      const auto length = log.Strict(core_run.line, "岩芯长度", core_run.code, "");
      // For a run from 3 to 4.5 m a length of 1.5 passes and 1.6 is reported. A run that does not
      // go down has no length to compare with and is left out.
      if (length && *length > core_run.bottom - core_run.top + kSlack && core_run.bottom > core_run.top) {
        run.Add(file->name, core_run.line, Severity::Warning, kBadValue,
                "岩芯长度 " + Text(*length) + " 大于回次进尺 " + Text(core_run.bottom - core_run.top));
      }
      continue;
    }
    // The range test uses the number Lenient took from the text, so it also covers text that is
    // not a number as a whole.
    const double value = log.Lenient(core_run.line, what, core_run.code);
    if (value < 0 || value > 100) {
      run.Add(file->name, core_run.line, Severity::Warning, kBadValue,
              std::string(what) + " " + Text(value) + " 不在 0–100 之间");
    }
  }
}

void Check_Cpt_Curve(CheckRun& run, const Hole& hole, const char* extension, const char* what) {
  const auto file = run.Open(hole.base + extension);
  if (!file) return;
  auto log = run.Log(file->name);
  const auto lines = base::Decode_Lines(file->bytes);
  std::optional<double> last;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const auto fields = data::Split_Line(lines[i]);
    if (fields.field1.empty() || fields.field2.empty()) continue;
    log.Lenient(number, "深度", fields.field1);
    log.Lenient(number, what, fields.field2);
    const auto depth = base::Strict_Number(fields.field1);
    if (!depth) continue;
    if (last && *depth < *last) {
      run.Add(file->name, number, Severity::Warning, kOrder,
              "深度 " + Text(*depth) + " 小于上一行的 " + Text(*last));
    } else if (hole.depth && *depth > *hole.depth + kSlack) {
      run.Add(file->name, number, Severity::Warning, kOutsideHole,
              "深度 " + Text(*depth) + " 深于孔深 " + Text(*hole.depth));
    }
    // Set after a step back too, so the lines that follow are compared with the new depth and one
    // jump gives one finding.
    last = depth;
  }
}

}  // namespace

void Check_Hole(CheckRun& run, const std::string& zk_dir, const ListedHole& listed,
                const ProfileFrame& frame) {
  Hole hole{listed, zk_dir + "/" + listed.name, std::nullopt, std::nullopt, false};
  Check_Header(run, hole, frame);
  Check_Layers(run, hole);
  run.Open(hole.base + ".-b");  // its depths are not drawn; the file is read for its codes only
  Check_Weathering(run, hole);
  Check_Tests(run, hole, ".-m", TestKind::Lugeon);
  Check_Tests(run, hole, ".-n", TestKind::Permeability);
  Check_Tests(run, hole, ".-q", TestKind::Penetration);
  Check_Tests(run, hole, ".-o", TestKind::Sample);
  Check_Water_Level(run, hole);
  Check_Core_Runs(run, hole, ".-e", "岩芯采取率");
  Check_Core_Runs(run, hole, ".-f", "RQD");
  // Other types end here; their curve files are not opened.
  if (!hole.cpt) return;
  Check_Cpt_Curve(run, hole, ".-j", "锥尖阻力");
  Check_Cpt_Curve(run, hole, ".-j1", "侧壁摩阻力");
}

}  // namespace vever::check
