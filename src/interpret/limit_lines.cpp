#include "interpret/limit_lines.h"

#include <algorithm>
#include <optional>

#include "profile/profile_lines.h"

namespace vever::interpret {

namespace {

constexpr int kFreshRock = 5;

// The depth of every limit at one hole, nullopt where the hole does not tell.
std::array<std::optional<double>, kWeatheringLimits> Limit_Depths(const HoleModel& hole, const HoleLog& log,
                                                                  std::array<bool, kWeatheringLimits>& seen,
                                                                  base::Findings& findings) {
  std::array<double, kWeatheringLimits + 1> deepest{};
  deepest.fill(-1);
  int last_limit = -1;
  double last_bottom = 0;
  for (const auto& zone : log.intervals) {
    const int limit = Weathering_Limit(zone.code);
    if (limit < 0) {
      findings.push_back({log.file, zone.line, base::Severity::Warning, kUnknownZone,
                          "风化代号“" + zone.code + "”不是 f、0 到 5 之一，该段不用于风化线"});
      continue;
    }
    deepest[limit] = std::max(deepest[limit], zone.bottom);
    if (limit < kWeatheringLimits) seen[limit] = true;
    last_limit = limit;
    last_bottom = zone.bottom;
  }
  std::array<std::optional<double>, kWeatheringLimits> depths;
  if (last_limit < 0) return depths;
  // Where the last zone reaches the hole's bottom the hole ends inside it.
  const int known = last_bottom >= hole.depth ? last_limit : last_limit + 1;
  double above = 0;
  for (int n = 0; n < kWeatheringLimits && n < known; ++n) {
    above = std::max(above, deepest[n]);
    depths[n] = above;
  }
  return depths;
}

Line Level_To_Ends(Line line, const GroundModel& model) {
  if (line.empty()) return line;
  if (model.start < line.front().distance) line.insert(line.begin(), {model.start, line.front().elevation});
  if (model.end > line.back().distance) line.push_back({model.end, line.back().elevation});
  return line;
}

}  // namespace

int Weathering_Limit(const std::string& code) {
  constexpr int kUnknownColor = 9;  // the table's colour for a code it does not know
  const profile::WeatheringMark mark = profile::Map_Weathering_Code(std::string_view(code));
  if (mark.color == kUnknownColor) return -1;
  const std::string& label = mark.label;
  if (label == "覆") return 0;
  if (label == "全") return 1;
  if (label == "强") return 2;
  if (label == "中" || label == "弱") return 3;
  if (label == "微") return 4;
  return kFreshRock;
}

std::array<Line, kWeatheringLimits> Build_Weathering_Limits(const GroundModel& model,
                                                            base::Findings& findings) {
  std::array<Line, kWeatheringLimits> lines;
  std::array<bool, kWeatheringLimits> seen{};
  for (const HoleModel& hole : model.holes) {
    if (!hole.weathering) continue;
    const auto depths = Limit_Depths(hole, *hole.weathering, seen, findings);
    for (int n = 0; n < kWeatheringLimits; ++n) {
      if (depths[n]) lines[n].push_back({hole.distance, hole.collar - *depths[n]});
    }
  }
  for (int n = 0; n < kWeatheringLimits; ++n) {
    // A zone no hole has is not in the data: no line for it, rather than a copy of the one above.
    lines[n] = seen[n] ? Clip_Below(Level_To_Ends(std::move(lines[n]), model), model.terrain) : Line{};
  }
  // A deeper limit is interpolated across holes that ended above it, while the limit above has
  // points there: it may come out higher than that limit between the holes. It keeps below it.
  const Line* above = nullptr;
  for (Line& line : lines) {
    if (line.empty()) continue;
    if (above) line = Clip_Below(line, *above);
    above = &line;
  }
  return lines;
}

std::array<Line, kLugeonLimits.size()> Build_Permeability_Limits(const GroundModel& model) {
  std::array<Line, kLugeonLimits.size()> lines;
  for (const HoleModel& hole : model.holes) {
    if (!hole.lugeon || hole.lugeon->empty()) continue;
    double first_top = hole.lugeon->front().from;
    for (const LugeonTest& test : *hole.lugeon) first_top = std::min(first_top, test.from);
    for (std::size_t k = 0; k < kLugeonLimits.size(); ++k) {
      double depth = first_top;
      for (const LugeonTest& test : *hole.lugeon)
        if (test.lugeon_class >= kLugeonLimits[k]) depth = std::max(depth, test.to);
      lines[k].push_back({hole.distance, hole.collar - depth});
    }
  }
  return lines;
}

Line Build_Water_Table(const GroundModel& model) {
  Line line;
  for (const HoleModel& hole : model.holes) {
    if (hole.water_depth) line.push_back({hole.distance, hole.collar - *hole.water_depth});
  }
  return line;
}

}  // namespace vever::interpret
