#include "data/profile_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "base/line_file.h"
#include "base/numbers.h"
#include "base/text_codec.h"
#include "data/hole_folder.h"
#include "data/record_readers.h"

namespace vever::data {

namespace {

constexpr int kAlwaysReadSlots = 15;  // slots 0 to 14 are rewritten by every read

// The text without its last three characters (code points, so a Chinese name is never cut
// through the middle of a character).
std::string Cut_Extension(const std::string& text) {
  auto points = base::To_Code_Points(text);
  points.resize(points.size() >= 3 ? points.size() - 3 : 0);
  return base::From_Code_Points(points);
}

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
  if (rest.empty()) return;
  const auto fields = Split_Line(rest);
  const double start = base::Round_Half_Even(base::Lenient_Number(fields.field1));
  if (std::isfinite(start) && start >= std::numeric_limits<std::int32_t>::min() &&
      start <= std::numeric_limits<std::int32_t>::max()) {
    state.chainage_start = static_cast<std::int32_t>(start);
  }
  state.chainage_dir = fields.field2 == "-1" ? -1 : 1;
}

void Fill_Pm_Lines(context::PmLines& slots, const std::optional<std::vector<std::string>>& lines) {
  // Slots without a line read as empty, so a short file never draws with another profile's values.
  for (int i = 0; i < kAlwaysReadSlots; ++i) slots[i].clear();
  if (!lines) return;
  const std::size_t count = std::min(lines->size(), slots.size());
  for (std::size_t i = 0; i < count; ++i) slots[i] = (*lines)[i];
}

// The first failing check's message, or nullptr when the lines pass.
const char* First_Failed_Check(const context::Context& ctx) {
  const auto& pm = ctx.pm_lines;
  if (pm[7].empty() || pm[6].empty()) return kScaleMissing;
  if (pm[9].empty() || pm[8].empty()) return kElevationMissing;
  if (pm[11].empty()) return kLengthMissing;
  if (ctx.controls.Checked("Check1(3)") && pm[13].empty()) return kCptScaleMissing;
  return nullptr;
}

}  // namespace

bool Check_Profile_Path(context::Context& ctx) {
  const std::string path = ctx.controls.Text("txt_zppath");
  if (path.empty()) {
    ctx.ui.Show_Message(kPathEmpty, base::MessageIcon::Information, kPathTitle);
    ctx.ui.Set_Focus("txt_zppath");
    return false;
  }
  ctx.pm_base = Cut_Extension(path);
  ctx.zk_dir = Strip_Trailing_Separators(ctx.controls.Text("txt_zkpath"));
  if (Find_Data_File(ctx.pm_base + ".PM")) return true;
  ctx.ui.Show_Message(kProfileMissing, base::MessageIcon::Information, kPathTitle);
  return false;
}

bool Read_Profile_File(context::Context& ctx) {
  const std::string path = Sibling_File(ctx, ".PM");
  Fill_Pm_Lines(ctx.pm_lines, base::Read_Line_File(path));
  if (const char* message = First_Failed_Check(ctx)) {
    ctx.ui.Show_Message(message);
    ctx.profile.valid = false;
    return false;
  }
  Derive_Profile_State(ctx);
  ctx.profile.valid = true;
  return true;
}

bool Derive_Profile_State(context::Context& ctx) {
  auto& state = ctx.profile;
  const auto& pm = ctx.pm_lines;
  Derive_Origin(state, pm[10]);
  const auto length_rest = Split_Line(pm[11]);
  if (auto h = Finite(base::Lenient_Number(pm[6]) / 1000)) state.h_scale = *h;
  if (auto v = Finite(base::Lenient_Number(pm[7]) / 1000)) state.v_scale = *v;
  if (auto length = Divide(base::Lenient_Number(length_rest.field1), state.h_scale)) {
    state.plot_length = *length;
  }
  const double top = base::Lenient_Number(pm[8]);
  const double bottom = base::Lenient_Number(pm[9]);
  if (auto b = Finite(bottom)) state.bottom = *b;
  if (auto height = Divide(top - bottom, state.v_scale)) state.plot_height = *height;
  Derive_Chainage(state, length_rest.field2);
  return true;
}

std::string Sibling_File(const context::Context& ctx, std::string_view extension) {
  return Resolve_Data_File(ctx.pm_base + std::string(extension));
}

}  // namespace vever::data
