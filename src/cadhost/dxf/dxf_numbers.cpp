#include "cadhost/dxf/dxf_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vever::cadhost {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr double kPiDouble = 3.14159265358979323846;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

template <typename T>
std::optional<T> Parse_Float(std::string_view text) {
  text = Trim(text);
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// A degree value a double holds converts the usual way (so "30" gives 30 * pi / 180 as programs
// compute it); a longer text, which only we write, converts in extended precision. Together every
// double angle has a degree text that reads back to it exactly.
double Radians_Of(long double degrees) {
  double plain = static_cast<double>(degrees);
  if (static_cast<long double>(plain) == degrees) return plain * kPiDouble / 180.0;
  return static_cast<double>(degrees * kPi / 180.0L);
}

bool Reads_Back(const char* begin, const char* end, double radians) {
  auto back = Parse_Float<long double>(std::string_view(begin, end - begin));
  return back && Radians_Of(*back) == radians;
}

}  // namespace

// k / 10^p for an integer k below 2^53: IEEE division rounds correctly, so when it gives the value
// back, reading the decimal text "k * 10^-p" gives it back too. Drawing coordinates mostly have a few
// decimals; this is far cheaper than the general shortest conversion.
char* Write_Scaled(char* first, long long k, int p) {
  if (k < 0) {
    *first++ = '-';
    k = -k;
  }
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, k).ptr;
  int count = static_cast<int>(end - digits);
  if (p == 0) return std::copy(digits, end, first);
  if (count <= p) {
    *first++ = '0';
    *first++ = '.';
    for (int i = count; i < p; ++i) *first++ = '0';
    return std::copy(digits, end, first);
  }
  first = std::copy(digits, end - p, first);
  *first++ = '.';
  return std::copy(end - p, end, first);
}

// The scaled value lies within a few of its ulps of an integer k whenever k * 10^-p reads back as
// the value: the far more common misses are told without a division, and a value with no short
// decimal at all (a computed one) by the first test alone.
static bool Near_Integer(double scaled) {
  const double nearest =
      static_cast<double>(static_cast<long long>(scaled < 0 ? scaled - 0.5 : scaled + 0.5));
  return std::fabs(scaled - nearest) <= std::fabs(scaled) * 1e-15;
}

char* Write_Real(char* first, double value) {
  static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  if (std::fabs(value) < 1e9 && Near_Integer(value * kPowers[6])) {
    for (int p = 0; p < 7; ++p) {
      // Rounded half away from zero in integers (the scaled value stays below 2^53, and its
      // fraction is exact): the same as std::round without a library call per digit.
      const double scaled = value * kPowers[p];
      long long k = static_cast<long long>(scaled);
      const double fraction = scaled - static_cast<double>(k);
      if (fraction >= 0.5) ++k;
      if (fraction <= -0.5) --k;
      if (!Near_Integer(scaled)) continue;
      if (static_cast<double>(k) / kPowers[p] == value) return Write_Scaled(first, k, p);
    }
  }
  return std::to_chars(first, first + 32, value).ptr;
}

void Append_Real(double value, std::string& out) {
  char buffer[32];
  out.append(buffer, Write_Real(buffer, value));
}

void Append_Degrees(double radians, std::string& out) {
  char buffer[48];
  double plain = radians * 180.0 / kPiDouble;
  // Whole degrees, by far the usual case, need no reading back: the converted value is within a
  // few ulps of the whole number, so its 15-digit text is that number, and the check below is the
  // one Reads_Back would make on it.
  double whole = std::round(plain);
  if (whole != 0 && std::fabs(whole) <= 1e6 && whole * kPiDouble / 180.0 == radians) {
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(whole)).ptr);
    return;
  }
  // The shortest text near the plain conversion first: it is nearly always exact.
  auto rounded = std::to_chars(buffer, buffer + sizeof buffer, plain, std::chars_format::general, 15);
  if (Reads_Back(buffer, rounded.ptr, radians)) {
    out.append(buffer, rounded.ptr);
    return;
  }
  double candidates[] = {plain, std::nextafter(plain, INFINITY), std::nextafter(plain, -INFINITY)};
  for (double candidate : candidates) {
    auto result = std::to_chars(buffer, buffer + sizeof buffer, candidate);
    if (Reads_Back(buffer, result.ptr, radians)) {
      out.append(buffer, result.ptr);
      return;
    }
  }
  long double precise = static_cast<long double>(radians) * 180.0L / kPi;
  for (long double candidate : {precise, std::nextafter(precise, static_cast<long double>(INFINITY)),
                                std::nextafter(precise, -static_cast<long double>(INFINITY))}) {
    auto result = std::to_chars(buffer, buffer + sizeof buffer, candidate, std::chars_format::general, 21);
    if (Reads_Back(buffer, result.ptr, radians)) {
      out.append(buffer, result.ptr);
      return;
    }
  }
  auto result = std::to_chars(buffer, buffer + sizeof buffer, precise, std::chars_format::general, 21);
  out.append(buffer, result.ptr);
}

std::optional<double> Parse_Real(std::string_view text) { return Parse_Float<double>(text); }

std::optional<long long> Parse_Integer(std::string_view text) {
  text = Trim(text);
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> Parse_Degrees(std::string_view text) {
  auto degrees = Parse_Float<long double>(text);
  if (!degrees) return std::nullopt;
  double radians = Radians_Of(*degrees);
  if (!std::isfinite(radians)) return std::nullopt;
  return radians;
}

}  // namespace vever::cadhost
