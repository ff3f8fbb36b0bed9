/*
 * Draws the excavation line and the marks on a profile: crossing profiles, direction arrows with a
 * bearing, and reservoir levels. Each drawing function reads its own file beside the profile file.
 * For the marks, a first guarded step works out the position of a record, a record that fails
 * there is skipped, and its pieces are then drawn in separate steps that share that position.
 * Format_Bearing and Find_Water_Span do the arithmetic without touching the drawing: one turns an
 * azimuth into a quadrant bearing, the other finds where a water level meets the ground.
 */
#include "profile/profile_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/file_lookup.h"
#include "base/numbers.h"
#include "context/guarded_step.h"
#include "data/point_file.h"
#include "data/profile_file.h"
#include "data/record_readers.h"
#include "draw/drawing_layers.h"
#include "draw/plain_entities.h"
#include "draw/profile_coordinates.h"
#include "profile/point_file.h"

namespace vever::profile {

namespace {

// The records of a sibling file with both fields present; empty when the file is missing.
std::vector<data::FieldLine> Read_Records(const std::string& path) {
  std::vector<data::FieldLine> kept;
  if (std::optional<std::vector<data::FieldLine>> lines = data::Read_Field_Lines(path)) {
    for (data::FieldLine& line : *lines) {
      if (!line.field1.empty() && !line.field2.empty()) kept.push_back(std::move(line));
    }
  }
  return kept;
}

void Set_Layer_Zero(cadhost::EntityObject item) { item.Layer("0"); }

// An azimuth written in plain decimals ("135.50"), held exactly in units of its last written
// place, so that 180 - 135.5 prints 44.5 and the written number of decimals stays.
std::int64_t Power_Of_Ten(int places) {
  // Holds up to 18 places, as 10^19 no longer fits in 64 bits; Read_Written_Angle lets through at
  // most 15.
  std::int64_t scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  return scale;
}

// The value is units divided by 10^places: "135.50" is held as 13550 with 2 places, which keeps
// the final zero that a double would lose.
struct WrittenAngle {
  std::int64_t units = 0;
  int places = 0;
};

constexpr int kMaxPlaces = 15;  // 360 * 10^15 still fits in 64 bits
// The units of an azimuth under 360 in at most kMaxPlaces decimals stay below this; digits past it
// (a mantissa of a hundred digits before its exponent) are no plain azimuth.
constexpr std::int64_t kMaxUnits = 360'000'000'000'000'000;

// For the text of an azimuth under 360; nullopt unless it is plain decimals.
std::optional<WrittenAngle> Read_Written_Angle(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // One plus sign is accepted. A minus sign stays in the text and fails the digit check below.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  WrittenAngle angle;
  bool in_fraction = false, any_digit = false;
  for (const char c : text) {
    // A second decimal point does not enter this branch and is refused as a character that is not
    // a digit.
    if (c == '.' && !in_fraction) {
      in_fraction = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    if (in_fraction && ++angle.places > kMaxPlaces) return std::nullopt;
    // Tested before the multiplication: units of at most 3.6 * 10^17 grow to about 3.6 * 10^18
    // with one more digit, still below the 64-bit limit of about 9.2 * 10^18.
    if (angle.units > kMaxUnits) return std::nullopt;
    angle.units = angle.units * 10 + (c - '0');
    any_digit = true;
  }
  // Empty text, a lone "+" or a lone "." ends up here without a digit.
  if (!any_digit) return std::nullopt;
  return angle;
}

// The units must not be negative, or the remainder would carry a minus sign into the decimals. The
// padding restores zeros lost in the remainder: 4405 with 2 places splits into 44 and 5 and is
// written 44.05.
std::string Format_Written_Angle(std::int64_t units, int places) {
  const std::int64_t scale = Power_Of_Ten(places);
  std::string text = std::to_string(units / scale);
  if (places > 0) {
    const std::string fraction = std::to_string(units % scale);
    text += "." + std::string(places - fraction.size(), '0') + fraction;
  }
  return text;
}

// The bearing's angle: sign * (azimuth - meridian), in the decimals the azimuth was written with.
std::string Angle_From_Meridian(const std::string& azimuth, double value, int meridian, int sign) {
  if (const std::optional<WrittenAngle> written = Read_Written_Angle(azimuth)) {
    // The meridian is scaled to the same units before subtracting. For "135.50", measured from
    // south with sign -1, this is -(13550 - 18000) = 4450, written 44.50.
    const std::int64_t units = sign * (written->units - meridian * Power_Of_Ten(written->places));
    return Format_Written_Angle(units, written->places);
  }
  // Text with more than 15 decimals also comes this way, and its written number of decimals is not
  // kept.
  return base::Format_General(sign * (value - meridian));  // written with an exponent
}

}  // namespace

void Draw_Excavation_Line(context::Context& ctx, double x, double y) {
  const std::string path = data::Sibling_File(ctx, ".-kw");
  std::optional<std::vector<data::ProfilePoint>> points = Read_Point_File(ctx, path);
  if (!points) return;
  const draw::KindLayerScope on_layer(ctx, draw::LayerKind::Excavation);
  context::Run_Step(
      ctx, "Draw_Excavation_Line",
      [&] { draw::Add_Polyline_Or_Throw(ctx, Point_Vertices(ctx, x, y, *points)); }, path);
}

void Draw_Intersecting_Profiles(context::Context& ctx, double x, double y) {
  const std::string path = data::Sibling_File(ctx, ".-j");
  for (const data::FieldLine& record : Read_Records(path)) {
    double px = 0, yt = 0;
    bool placed = context::Run_Step(
        ctx, "Draw_Intersecting_Profiles",
        [&] {
          // The bar, the stem and the name all hang on px and yt, so a record whose position fails
          // is dropped whole rather than drawn in part.
          px = draw::Distance_X(ctx, x, base::Lenient_Number(record.field1));
          yt = draw::Top_Edge_Y(ctx, y);
        },
        path);
    if (!placed) continue;
    context::Run_Step(
        ctx, "Draw_Intersecting_Profiles: bar",
        [&] {
          draw::Add_Polyline_Or_Throw(ctx, {px - 7.5, yt - 4, px + 7.5, yt - 4});
        },
        path);
    context::Run_Step(
        ctx, "Draw_Intersecting_Profiles: stem",
        [&] {
          // The stem runs down 10 units from the middle of the 15 wide bar, which makes a T below
          // the profile's top edge.
          draw::Add_Polyline_Or_Throw(ctx, {px, yt - 4, px, yt - 14});
        },
        path);
    context::Run_Step(
        ctx, "Draw_Intersecting_Profiles: name",
        [&] {
          const std::string& s = record.field2;
          cadhost::Point at{px, yt - 3.5};
          // A record named B is written 交B-B′, half a unit above the bar.
          cadhost::TextObject name = draw::Model_Space(ctx).AddText("交" + s + "-" + s + "′", at, 3.5);
          name.Layer("0");
          name.HorizontalAlignment(1);
          // Centred text is placed by its alignment point, so this has to follow the alignment.
          name.TextAlignmentPoint(at);
        },
        path);
  }
}

void Draw_Profile_Direction(context::Context& ctx, double x, double y) {
  const std::string path = data::Sibling_File(ctx, ".-g");
  // A line without a distance or an azimuth would put a meaningless arrow at the profile start.
  for (const data::FieldLine& record : Read_Records(path)) {
    double px = 0, yt = 0;
    bool placed = context::Run_Step(
        ctx, "Draw_Profile_Direction",
        [&] {
          px = draw::Distance_X(ctx, x, base::Lenient_Number(record.field1));
          yt = draw::Top_Edge_Y(ctx, y);
        },
        path);
    if (!placed) continue;
    context::Run_Step(
        ctx, "Draw_Profile_Direction: mark",
        [&] {
          Set_Layer_Zero(draw::Add_Polyline_Or_Throw(ctx, {px, yt + 4, px, yt - 4}));
        },
        path);
    context::Run_Step(
        ctx, "Draw_Profile_Direction: arrow",
        [&] {
          // One open polyline forms both the shaft and a single barb: 22 to the right, then 2 back
          // and 1.5 up.
          Set_Layer_Zero(draw::Add_Polyline_Or_Throw(ctx, {px, yt, px + 22, yt, px + 20, yt + 1.5}));
        },
        path);
    context::Run_Step(
        ctx, "Draw_Profile_Direction: bearing",
        [&] {
          cadhost::Point at{px + 10, yt + 1};
          cadhost::TextObject bearing =
              draw::Model_Space(ctx).AddText(Format_Bearing(record.field2), at, 3.2);
          bearing.Layer("0");
          bearing.HorizontalAlignment(1);
          bearing.TextAlignmentPoint(at);
          // AutoCAD takes the oblique angle in radians.
          bearing.ObliqueAngle(kBearingOblique);
        },
        path);
  }
}

// Text that is not a number is kept as written, so "35E" gives N35E°. Numbers below 0 or from 360
// up give an empty string. The rest become a bearing within a quadrant, or a single letter when
// they fall exactly on a cardinal point.
std::string Format_Bearing(const std::string& azimuth) {
  const std::optional<double> value = base::Strict_Number(azimuth);
  if (!value || std::isnan(*value)) return "N" + azimuth + "°";
  const double v = *value;
  if (v < 0 || v >= 360) return {};
  // Each quadrant from its cardinal point on: the angle is measured from north or south.
  struct Quadrant {
    double start;
    const char* cardinal;
    const char* from;
    const char* toward;
    int meridian;  // the azimuth of the end the angle is measured from
    int sign;      // +1: azimuth - meridian, -1: meridian - azimuth
  };
  // The rows must stay in ascending order, because the loop takes the first one whose end lies
  // above the value. 45 gives N45°E, 100 gives S80°E, 200 gives S20°W and 300 gives N60°W.
  static constexpr Quadrant kQuadrants[] = {{0, "N", "N", "E", 0, 1},
                                            {90, "E", "S", "E", 180, -1},
                                            {180, "S", "S", "W", 180, 1},
                                            {270, "W", "N", "W", 360, -1}};
  for (const Quadrant& q : kQuadrants) {
    if (v == q.start) return q.cardinal;
    if (v < q.start + 90)
      return std::string(q.from) + Angle_From_Meridian(azimuth, v, q.meridian, q.sign) + "°" + q.toward;
  }
  return {};
}

// The offset is the symbol's distance from the profile's start and the suffix follows the level in
// its label. An unknown kind is still drawn, at offset 0 with the bare number.
ReservoirKind Reservoir_Kind(const std::string& kind) {
  if (kind == "0") return {50, "(m)设计洪水位"};
  if (kind == "1") return {40, "(m)校核洪水位"};
  if (kind == "2") return {20, "(m)正常蓄水位"};
  if (kind == "3") return {30, "(m)死水位"};
  if (kind == "4") return {10, "(m)库水位"};
  return {0, ""};
}

// Walks outwards from the deepest ground point to the first ground at or above the level on each
// side, so another hollow behind such a ridge is not counted. A side without a bank takes start or
// end. With ground (0,10), (10,0), (30,20) and level 5 the banks are at 5 and 15. There is no span
// for fewer than two points or when the deepest point is not below the level.
std::optional<WaterSpan> Find_Water_Span(const std::vector<cadhost::Point>& ground, double level,
                                         double start, double end) {
  if (ground.size() < 2) return std::nullopt;
  const auto deepest =
      std::min_element(ground.begin(), ground.end(),
                       [](const cadhost::Point& a, const cadhost::Point& b) { return a.y < b.y; });
  if (deepest->y >= level) return std::nullopt;
  const auto bank = [&](auto from, auto to, double none) {
    for (auto p = from; p + 1 != to; ++p) {
      const cadhost::Point a = *p, b = *(p + 1);
      // The walk starts below the level and stops at the first point that is not, so a.y is below
      // the level and b.y at or above it. The divisor is therefore positive.
      if (b.y >= level) return a.x + (b.x - a.x) * (level - a.y) / (b.y - a.y);
    }
    return none;
  };
  const auto at = deepest - ground.begin();
  WaterSpan span;
  // A reverse iterator refers to the element before its base, so deepest + 1 makes this walk begin
  // at the deepest point itself.
  span.left = bank(std::make_reverse_iterator(deepest + 1), ground.rend(), start);
  span.right = bank(ground.begin() + at, ground.end(), end);
  // Ground listed from right to left yields the banks the other way round; the swap keeps left at
  // or below right.
  if (span.left > span.right) std::swap(span.left, span.right);
  return span;
}

namespace {

// The ground of terrain line 0 on the drawing when the levels follow it; empty otherwise.
std::vector<cadhost::Point> Ground_For_Levels(const context::Context& ctx, double x, double y) {
  // An empty result makes Find_Water_Span return nullopt, and the levels then get their fixed
  // short lines.
  if (!ctx.controls.Has(kLevelsOnGroundBox) || !ctx.controls.Checked(kLevelsOnGroundBox)) return {};
  const std::optional<data::PointFile> file = data::Read_Point_File(data::Sibling_File(ctx, ".-d0"));
  if (!file) return {};
  std::vector<cadhost::Point> ground;
  for (const data::ProfilePoint& p : file->points) {
    ground.push_back(
        {draw::Distance_To_X(ctx.profile, x, p.distance), draw::Elevation_To_Y(ctx.profile, y, p.elevation)});
    // One point that cannot be placed discards the whole ground, because banks interpolated across
    // the gap would be wrong.
    if (!std::isfinite(ground.back().x) || !std::isfinite(ground.back().y)) return {};
  }
  return ground;
}

}  // namespace

void Draw_Reservoir_Levels(context::Context& ctx, double x, double y) {
  const std::string path = data::Sibling_File(ctx, ".-xw");
  const std::string symbol = ctx.Sys_Path() + "/block/sw.dwg";
  // Read once for all the records, since the ground is the same for each level.
  const std::vector<cadhost::Point> ground = Ground_For_Levels(ctx, x, y);
  for (const data::FieldLine& record : Read_Records(path)) {
    const ReservoirKind kind = Reservoir_Kind(record.field2);
    cadhost::Point anchor;
    bool placed = context::Run_Step(
        ctx, "Draw_Reservoir_Levels",
        [&] {
          anchor = {draw::Finite_Coordinate(x + kind.offset),
                    draw::Elevation_Y(ctx, y, base::Lenient_Number(record.field1))};
        },
        path);
    if (!placed) continue;
    // Without a water span the line is 35 long, from 5 before the symbol to 30 after it.
    double line_from = anchor.x - 5, line_to = anchor.x + 30;
    if (const auto water = Find_Water_Span(ground, anchor.y, x, x + ctx.profile.plot_length)) {
      // The symbol and its label stand over the water, as far in from the bank as they would
      // stand from the profile's start, or in the middle of a narrow one.
      line_from = water->left;
      line_to = water->right;
      // For offset 50, water from 100 to 400 puts the symbol at 150. Water from 100 to 200 puts it
      // at 135, 15 before the middle, and water from 100 to 120 at 105, the least distance of 5
      // from the bank.
      anchor.x = std::min(water->left + kind.offset,
                          std::max(water->left + 5, (water->left + water->right) / 2 - 15));
    }
    context::Run_Step(
        ctx, "Draw_Reservoir_Levels: symbol",
        [&] { draw::Model_Space(ctx).InsertBlock(anchor, symbol, 6, 10, 10, 0); }, symbol);
    context::Run_Step(
        ctx, "Draw_Reservoir_Levels: label",
        [&] {
          // The level is written from the file's own text rather than the parsed number, so
          // "185.50" keeps its final zero.
          draw::Model_Space(ctx).AddText(record.field1 + kind.suffix, {anchor.x + 5, anchor.y + 2}, 3);
        },
        path);
    context::Run_Step(
        ctx, "Draw_Reservoir_Levels: line",
        [&] {
          draw::Add_Polyline_Or_Throw(ctx, {line_from, anchor.y, line_to, anchor.y});
        },
        path);
  }
}

}  // namespace vever::profile
