/*
 * Draws test intervals with their values in a strip beside the axis, for two kinds of file that
 * share one record form. Read_Tests turns each record of three lines into depths, heights and a
 * range text, which the layout code then only places. Draw_Complex_Layout draws limits, arrows and
 * range for both kinds and leaves the value to a ValueWriter, since a permeability needs two texts
 * where a Lugeon value needs one. The simple Lugeon layout does without ranges and arrows.
 */
#include "borehole/lugeon_permeability.h"

#include <functional>

#include "base/file_lookup.h"
#include "base/numbers.h"
#include "base/text_codec.h"
#include "borehole/borehole_dispatch.h"
#include "cadhost/session.h"
#include "data/borehole_set.h"
#include "data/record_readers.h"
#include "draw/code_markup.h"
#include "draw/guarded_entities.h"
#include "draw/hole_coordinates.h"

namespace vever::borehole {

namespace {

// A quarter turn in radians, near enough for text that reads upwards.
constexpr double kUpright = 1.57;

// Heights fall as depth grows, so y_from lies above y_to when from is the shallower depth;
// Draw_Range_Arrows counts on that order.
struct TestInterval {
  double from = 0;
  double to = 0;
  std::string value;  // line 3 as written
  double y_from = 0;
  double y_to = 0;
  double y_middle = 0;
  std::string range;  // 12.50-15.00
};

// Places the value text of one interval at column x.
using ValueWriter = std::function<void(const TestInterval&, double x)>;

draw::TextLook Upright_Look() {
  draw::TextLook look;
  look.width_factor = 0.65;
  // Alignment 4 centres the text on its insertion point both ways, so y_middle can be used without
  // a correction.
  look.alignment = 4;
  look.rotation = kUpright;
  return look;
}

void Draw_Strip(context::Context& ctx, const draw::HoleCoordinates& at, const std::string& file) {
  const double top = at.Y_Top();
  const double bottom = at.Y_Bottom();
  draw::Add_Polyline(ctx, "test strip", {{at.x, top}, {at.x + 10, top}, {at.x + 10, bottom}, {at.x, bottom}},
                     {}, file);
}

void Draw_Interval_Limits(context::Context& ctx, const draw::HoleCoordinates& at, const TestInterval& test,
                          const std::string& file) {
  draw::Add_Polyline(ctx, "test interval", {{at.x, test.y_from}, {at.x + 10, test.y_from}}, {}, file);
  draw::Add_Polyline(ctx, "test interval", {{at.x, test.y_to}, {at.x + 10, test.y_to}}, {}, file);
}

// The arrows run from the ends of the upright range text to the interval's limits; for a short
// interval they are held 1.5 units inside the limits, so each is only its head.
void Draw_Range_Arrows(context::Context& ctx, double xr, const TestInterval& test, const std::string& file) {
  // Half the room kept for the text, by its character count: 12.50-15.00 has 11 characters, so 6.6
  // units either side of the middle. With limits at 30 and 10, the upper line starts at 26.6 and
  // its head runs from 28.5 to 30. With limits at 25 and 15, 26.6 would pass the head's base, so
  // e1 becomes 23.5.
  const double half_length = 0.6 * base::Count_Characters(test.range);
  const double head_from = test.y_from - 1.5;
  const double head_to = test.y_to + 1.5;
  double e1 = test.y_middle + half_length;
  if (e1 >= head_from) e1 = head_from;
  double e2 = test.y_middle - half_length;
  if (e2 <= head_to) e2 = head_to;
  draw::PolylineLook arrow;
  // The first segment widens from 0 at the limit to 1 at the base of the head; the second is the
  // thin shaft towards the text.
  arrow.widths = {{0, 0, 1}, {1, 0, 0}};
  draw::Add_Polyline(ctx, "range arrow", {{xr, test.y_from}, {xr, head_from}, {xr, e1}}, arrow, file);
  draw::Add_Polyline(ctx, "range arrow", {{xr, test.y_to}, {xr, head_to}, {xr, e2}}, arrow, file);
}

std::vector<TestInterval> Read_Tests(const draw::HoleCoordinates& at, const std::string& file) {
  std::vector<TestInterval> tests;
  for (const data::ThreeLineRecord& record : data::Read_Three_Line_Records(file)) {
    TestInterval test;
    test.from = base::Lenient_Number(record[0]);
    test.to = base::Lenient_Number(record[1]);
    test.value = record[2];
    test.y_from = at.Y(test.from);
    test.y_to = at.Y(test.to);
    test.y_middle = at.Y((test.from + test.to) / 2);
    test.range = base::Format_Pattern(test.from, "0.00") + "-" + base::Format_Pattern(test.to, "0.00");
    tests.push_back(std::move(test));
  }
  return tests;
}

// Adjacent intervals swap the columns of range and value, so neighbouring texts do not collide.
void Draw_Complex_Layout(context::Context& ctx, const draw::HoleCoordinates& at,
                         const std::vector<TestInterval>& tests, const ValueWriter& write_value,
                         const std::string& file) {
  // The first interval has its range at X + 4 and its value at X + 7, the second the other way
  // round.
  bool range_left = true;
  for (const TestInterval& test : tests) {
    Draw_Interval_Limits(ctx, at, test, file);
    const double xr = range_left ? at.x + 4 : at.x + 7;
    const double xv = range_left ? at.x + 7 : at.x + 4;
    Draw_Range_Arrows(ctx, xr, test, file);
    Add_Column_Text(ctx, "test range", test.range, {xr, test.y_middle}, 1.6, Upright_Look(), file);
    write_value(test, xv);
    range_left = !range_left;
  }
}

}  // namespace

void Draw_Lugeon(context::Context& ctx, double x0, double y0, int hole, bool complex) {
  const auto at = draw::Find_Hole_Coordinates(ctx, x0, y0, hole);
  if (!at) return;
  const std::string file = data::Hole_File(ctx, hole, ".-m");
  // No file means no strip, while a file without records still gets an empty one.
  if (!base::File_Exists(file)) return;
  Draw_Strip(ctx, *at, file);
  const auto tests = Read_Tests(*at, file);
  if (complex) {
    Draw_Complex_Layout(
        ctx, *at, tests,
        [&](const TestInterval& test, double xv) {
          Add_Column_Text(ctx, "Lugeon value", test.value, {xv, test.y_middle}, 1.6, Upright_Look(), file);
        },
        file);
    return;
  }
  // The rotation is left at its default here, so the value lies flat across the strip.
  draw::TextLook flat;
  flat.width_factor = 0.65;
  flat.alignment = 4;
  for (const TestInterval& test : tests) {
    Draw_Interval_Limits(ctx, *at, test, file);
    Add_Column_Text(ctx, "Lugeon value", test.value, {at->x + 5, test.y_middle}, 1.6, flat, file);
  }
}

void Draw_Permeability(context::Context& ctx, double x0, double y0, int hole) {
  const auto at = draw::Find_Hole_Coordinates(ctx, x0, y0, hole);
  if (!at) return;
  const std::string file = data::Hole_File(ctx, hole, ".-n");
  if (!base::File_Exists(file)) return;
  Draw_Strip(ctx, *at, file);
  Draw_Complex_Layout(
      ctx, *at, Read_Tests(*at, file),
      [&](const TestInterval& test, double xv) {
        // Upper case lets 1.2e-5 and 1.2E-5 split alike, into 1.2 and -5.
        const draw::SplitFields parts = draw::Split_Field(base::To_Upper_Ascii(test.value), "E");
        const std::string mantissa = parts[0] + "×10";
        Add_Column_Text(ctx, "permeability mantissa", mantissa, {xv, test.y_middle}, 1.6, Upright_Look(),
                        file);
        if (parts[1].empty()) return;
        // The text reads upwards, so the exponent follows the mantissa by moving up: 1.2×10 has 6
        // characters, which gives 3.3. The shift of 0.5 to the left is what raises it as a
        // superscript.
        const double raise = 0.55 * base::Count_Characters(mantissa);
        Add_Column_Text(ctx, "permeability exponent", parts[1], {xv - 0.5, test.y_middle + raise}, 1.2,
                        Upright_Look(), file);
      },
      file);
}

}  // namespace vever::borehole
