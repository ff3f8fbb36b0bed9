/*
 * Finds a profile's .PM file, checks its lines and turns them into the scales, sizes and origin
 * the drawing uses. Check_Profile_Path must come first, as it sets the pm_base from which
 * Sibling_File builds the path. Read_Profile_File then parses the file, copies its lines to
 * ctx.pm_lines, looks for empty slots, then for unusable numbers, and only after that derives
 * ctx.profile. ctx.profile.valid carries the outcome, and failures leave a diagnostic that
 * Profile_Failed looks for.
 */
#include "data/profile_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "base/line_file.h"
#include "base/numbers.h"
#include "base/text_codec.h"
#include "data/data_limits.h"
#include "data/file_messages.h"
#include "data/findings.h"
#include "data/hole_folder.h"
#include "data/record_readers.h"

namespace vever::data {

namespace {

// These names also serve as keys: Profile_Failed recognises a failure by them, so the recording
// calls and that search must use the same ones.
constexpr const char* kPathStep = "Check_Profile_Path";
constexpr const char* kReadStep = "Read_Profile_File";
constexpr int kAlwaysReadSlots = 15;  // slots 0 to 14 are rewritten by every read

// The slots (0-based lines) of the numbers the drawing takes.
constexpr int kHScaleSlot = 6;
constexpr int kVScaleSlot = 7;
constexpr int kTopSlot = 8;
constexpr int kBottomSlot = 9;
constexpr int kOriginSlot = 10;
constexpr int kLengthSlot = 11;  // "length,chainage start,direction"
constexpr int kCptScaleSlot = 13;

// The text without its last three characters (code points, so a Chinese name is never cut
// through the middle of a character).
std::string Cut_Extension(const std::string& text) {
  // The cut goes by count, whatever the characters are: "1-1.PM" gives "1-1", and a text shorter
  // than three gives an empty one.
  auto points = base::To_Code_Points(text);
  points.resize(points.size() >= 3 ? points.size() - 3 : 0);
  return base::From_Code_Points(points);
}

// The last character stays even when it is a separator, so "/" remains the root folder and does
// not become empty.
std::string Strip_Trailing_Separators(std::string text) {
  while (text.size() > 1 && (text.back() == '\\' || text.back() == '/')) text.pop_back();
  return text;
}

// A quotient that would be a division by zero or overflow is no value: the caller keeps its old one.
std::optional<double> Divide(double numerator, double denominator) {
  if (denominator == 0) return std::nullopt;
  const double quotient = numerator / denominator;
  if (!std::isfinite(quotient)) return std::nullopt;
  return quotient;
}

std::optional<double> Finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// An empty line resets the origin, while a number that is not finite leaves its own axis as it
// was. A line with one field, "5", gives x 5 and y 0.
void Derive_Origin(context::ProfileState& state, const std::string& line) {
  if (line.empty()) {
    state.origin_x = 0;
    state.origin_y = 0;
    return;
  }
  const auto fields = Split_Line(line);
  if (auto x = Finite(base::Lenient_Number(fields.field1))) state.origin_x = *x;
  if (auto y = Finite(base::Lenient_Number(fields.field2))) state.origin_y = *y;
}

void Derive_Chainage(context::ProfileState& state, const std::string& rest) {
  // A profile without a chainage has none: the previous profile's must not label this one.
  if (rest.empty()) {
    state.chainage_start = 0;
    state.chainage_dir = 0;
    return;
  }
  const auto fields = Split_Line(rest);
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  const double start = base::Round_Half_Even(base::Lenient_Number(fields.field1));
  // The range is tested before the cast, since converting a double that does not fit an int32 is
  // undefined.
  if (std::isfinite(start) && start >= std::numeric_limits<std::int32_t>::min() &&
      start <= std::numeric_limits<std::int32_t>::max()) {
    state.chainage_start = static_cast<std::int32_t>(start);
  }
  // Compared as text, so only "-1" itself reverses the direction; "-1.0" or an empty field gives
  // 1. The value 0 is left to mean that there is no chainage.
  state.chainage_dir = fields.field2 == "-1" ? -1 : 1;
}

void Fill_Pm_Lines(context::PmLines& slots, const std::vector<std::string>* lines) {
  // Slots without a line read as empty, so a short file never draws with another profile's values.
  for (int i = 0; i < kAlwaysReadSlots; ++i) slots[i].clear();
  if (!lines) return;
  // The smaller of the two counts, so lines beyond the last slot are dropped and not written past
  // the array.
  const std::size_t count = std::min(lines->size(), slots.size());
  for (std::size_t i = 0; i < count; ++i) slots[i] = (*lines)[i];
}

// A short file reads as empty lines here instead of being indexed past its end. The view points
// into lines, which must outlive it.
std::string_view Line_At(const std::vector<std::string>& lines, int slot) {
  return slot < static_cast<int>(lines.size()) ? std::string_view(lines[slot]) : std::string_view();
}

// A number the checks require: empty stops the drawing, else it is taken leniently.
void Note_Required(FindingLog& log, int slot, std::string_view field, std::string_view text) {
  if (text.empty()) {
    // Slots count from 0 and the lines of a finding from 1, hence the + 1.
    log.Add(slot + 1, base::Severity::Error, kEmptyField, std::string(field) + "为空，剖面参数不能使用");
  } else {
    log.Lenient(slot + 1, field, text);
  }
}

constexpr std::string_view kUnusable = "，剖面图不能绘制";

// False, with its finding, when a number the drawing needs holds no number, is past the extent
// limit or (a scale) is not positive: with it every position would be nonsense or infinite.
bool Usable(FindingLog& log, int slot, std::string_view field, std::string_view text, bool positive = false) {
  const int line = slot + 1;
  const std::string quoted = std::string(field) + "“" + Excerpt(text) + "”";
  // Has to come before the lenient reading, which would turn "abc" into 0, a perfectly good
  // elevation.
  if (!Starts_With_Number(text)) {
    log.Add(line, base::Severity::Error, kNotNumber, quoted + "不是数字" + std::string(kUnusable));
    return false;
  }
  const double value = base::Lenient_Number(text);
  if (!log.Value_Taken(line, field, value, kUnusable)) return false;
  // A scale of 0 must stop here because Derive_Profile_State divides by it.
  if (positive && !(value > 0)) {
    log.Add(line, base::Severity::Error, kOutOfRange, quoted + "不是正数" + std::string(kUnusable));
    return false;
  }
  return true;
}

// Only notes findings for the list and stops nothing; Profile_Check_Message and Unusable_Value
// decide later whether the profile can be drawn.
void Note_Number_Fields(FindingLog& log, const std::vector<std::string>& lines) {
  Note_Required(log, kHScaleSlot, "水平比例", Line_At(lines, kHScaleSlot));
  Note_Required(log, kVScaleSlot, "垂直比例", Line_At(lines, kVScaleSlot));
  Note_Required(log, kTopSlot, "高程上限", Line_At(lines, kTopSlot));
  Note_Required(log, kBottomSlot, "高程下限", Line_At(lines, kBottomSlot));
  // The origin is optional: an empty line gets no finding, as Derive_Origin reads it as 0,0.
  if (const auto origin = Line_At(lines, kOriginSlot); !origin.empty()) {
    const auto fields = Split_Line(std::string(origin));
    log.Lenient(kOriginSlot + 1, "起点横坐标", fields.field1);
    log.Lenient(kOriginSlot + 1, "起点纵坐标", fields.field2);
  }
  const auto length_line = Line_At(lines, kLengthSlot);
  if (length_line.empty()) return Note_Required(log, kLengthSlot, "剖面长度", length_line);
  // Split_Line cuts at the first comma only, so "250,100,-1" gives "250" and "100,-1"; the second
  // part is split again for the chainage start.
  const auto length = Split_Line(std::string(length_line));
  log.Lenient(kLengthSlot + 1, "剖面长度", length.field1);
  if (!length.field2.empty()) log.Lenient(kLengthSlot + 1, "起始桩号", Split_Line(length.field2).field1);
}

}  // namespace

PmFile Parse_Pm_File(std::string_view bytes, const std::string& file) {
  PmFile result;
  result.lines = base::Decode_Lines(bytes);
  FindingLog log(result.findings, file);
  Note_Number_Fields(log, result.lines);
  return result;
}

std::optional<PmFile> Read_Pm_File(const std::string& path) { return Read_Parsed(path, Parse_Pm_File); }

// Looks only for empty slots, and the order decides which message the user sees when several are
// empty: scales, elevations, length, then the cone scale.
const char* Profile_Check_Message(const context::PmLines& pm, bool cpt_scale_needed) {
  if (pm[kVScaleSlot].empty() || pm[kHScaleSlot].empty()) return kScaleMissing;
  if (pm[kBottomSlot].empty() || pm[kTopSlot].empty()) return kElevationMissing;
  if (pm[kLengthSlot].empty()) return kLengthMissing;
  if (cpt_scale_needed && pm[kCptScaleSlot].empty()) return kCptScaleMissing;
  return nullptr;
}

// The scales must be set before the sizes, which divide by them. With a horizontal scale of 500
// and a length of 250, h_scale is 0.5 and plot_length 500; with a vertical scale of 200, a top of
// 20 and a bottom of -10, v_scale is 0.2 and plot_height 150.
void Derive_Profile_State(const context::PmLines& pm, context::ProfileState& state) {
  Derive_Origin(state, pm[kOriginSlot]);
  const auto length_rest = Split_Line(pm[kLengthSlot]);
  if (auto h = Finite(base::Lenient_Number(pm[kHScaleSlot]) / 1000)) state.h_scale = *h;
  if (auto v = Finite(base::Lenient_Number(pm[kVScaleSlot]) / 1000)) state.v_scale = *v;
  if (auto length = Divide(base::Lenient_Number(length_rest.field1), state.h_scale)) {
    state.plot_length = *length;
  }
  const double top = base::Lenient_Number(pm[kTopSlot]);
  const double bottom = base::Lenient_Number(pm[kBottomSlot]);
  if (auto b = Finite(bottom)) state.bottom = *b;
  if (auto height = Divide(top - bottom, state.v_scale)) state.plot_height = *height;
  Derive_Chainage(state, length_rest.field2);
}

bool Check_Profile_Path(context::Context& ctx) {
  const std::string path = ctx.controls.Text("txt_zppath");
  if (path.empty()) {
    ctx.ui.Show_Message(kPathEmpty, base::MessageIcon::Information, kPathTitle);
    ctx.ui.Set_Focus("txt_zppath");
    return false;
  }
  // Both paths are set before the file is looked for, so they hold the new values even when the
  // check then fails.
  ctx.pm_base = Profile_Base(path);
  ctx.zk_dir = Strip_Trailing_Separators(ctx.controls.Text("txt_zkpath"));
  // The lookup ignores letter case, so a file named "1-1.pm" is accepted too.
  if (Find_Data_File(ctx.pm_base + ".PM")) return true;
  ctx.Record_Diagnostic(kPathStep, "the profile file does not exist", ctx.pm_base + ".PM");
  ctx.ui.Show_Message(kProfileMissing, base::MessageIcon::Information, kPathTitle);
  return false;
}

namespace {

// The first number of the checked lines that the drawing cannot use.
std::optional<base::Finding> Unusable_Value(const context::PmLines& pm, const std::string& file) {
  base::Findings found;
  FindingLog log(found, file);
  const auto length = Split_Line(pm[kLengthSlot]);
  // The chain stops at the first failure, and Usable adds a finding whenever it returns false.
  // That is what makes found.front() valid below; a new check here must keep to it.
  const bool usable = Usable(log, kHScaleSlot, "水平比例", pm[kHScaleSlot], true) &&
                      Usable(log, kVScaleSlot, "垂直比例", pm[kVScaleSlot], true) &&
                      Usable(log, kTopSlot, "高程上限", pm[kTopSlot]) &&
                      Usable(log, kBottomSlot, "高程下限", pm[kBottomSlot]) &&
                      Usable(log, kLengthSlot, "剖面长度", length.field1);
  if (usable) return std::nullopt;
  return found.front();
}

// Returns false so that the caller can record, show and leave in one statement.
bool Refuse_Profile(context::Context& ctx, const base::Finding& finding) {
  ctx.Record_Diagnostic(kReadStep, Finding_Text(finding), finding.file);
  ctx.ui.Show_Message(Finding_Text(finding), base::MessageIcon::Exclamation);
  ctx.profile.valid = false;
  return false;
}

}  // namespace

bool Read_Profile_File(context::Context& ctx, base::Findings* findings) {
  const std::string path = Sibling_File(ctx, ".PM");
  base::Findings found;
  const auto file = Read_Parsed_Into(found, path, Parse_Pm_File);
  // Passed on before any check can return, so the caller gets the findings of a refused file as
  // well.
  if (findings) findings->insert(findings->end(), found.begin(), found.end());
  // Runs even when the read failed: the null clears the always-read slots, so no earlier profile's
  // values remain in them.
  Fill_Pm_Lines(ctx.pm_lines, file ? &file->lines : nullptr);
  // Relies on a failed read leaving its own finding last in found.
  if (!file) return Refuse_Profile(ctx, found.back());
  if (const char* message = Profile_Check_Message(ctx.pm_lines, ctx.controls.Checked("Check1(3)"))) {
    ctx.Record_Diagnostic(kReadStep, message, path);
    ctx.ui.Show_Message(message);
    ctx.profile.valid = false;
    return false;
  }
  // Comes before the derivation, so a refused profile changes nothing in ctx.profile except valid.
  if (const auto unusable = Unusable_Value(ctx.pm_lines, path)) return Refuse_Profile(ctx, *unusable);
  Derive_Profile_State(ctx.pm_lines, ctx.profile);
  ctx.profile.valid = true;
  return true;
}

bool Profile_Failed(const context::Context& ctx) {
  // A later profile that was read clears the verdict, whatever older diagnostics remain. An
  // invalid state alone is not a failure either: without a diagnostic from one of the two steps
  // the answer is false.
  if (ctx.profile.valid) return false;
  return std::any_of(ctx.diagnostics.begin(), ctx.diagnostics.end(),
                     [](const context::Diagnostic& d) { return d.step == kPathStep || d.step == kReadStep; });
}

std::string Profile_Base(const std::string& profile_path) { return Cut_Extension(profile_path); }

std::string Sibling_File(const context::Context& ctx, std::string_view extension) {
  // When nothing matches, the plain path comes back, so a caller can still name the file in its
  // message.
  return Resolve_Data_File(ctx.pm_base + std::string(extension));
}

}  // namespace vever::data
