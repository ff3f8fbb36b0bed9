#include "base/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace vever::base {

namespace {

bool Is_Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// Locale-independent parse of an already well-formed number text ("+" allowed in front).
std::optional<double> Parse_Plain(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "-12.5": a sign, at most 15 digits and one point. Its digits as an integer and the power of ten
// under them are exact doubles, so their quotient is the correctly rounded value from_chars gives.
std::optional<double> Parse_Short_Decimal(std::string_view text) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = !text.empty() && text.front() == '-' ? 1 : 0;
  std::uint64_t digits = 0;
  int count = 0;
  int after_point = -1;  // digits after the point, -1 before it
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && after_point < 0) {
      after_point = 0;
      continue;
    }
    if (!Is_Digit(c) || ++count > 15) return std::nullopt;
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (after_point >= 0) ++after_point;
  }
  if (count == 0) return std::nullopt;
  const double value = static_cast<double>(digits) / kPowers[after_point < 0 ? 0 : after_point];
  return text.front() == '-' ? -value : value;
}

// The text when it is a plain finite number as a whole, as written: from_chars takes no blank and
// no "+", and past its "inf" and "nan" (refused as not finite) exactly what Scan_Number takes, so
// the lenient and the strict reading both come to this value. Most fields of a data file are so.
std::optional<double> Parse_Whole_Plain(std::string_view text) {
  if (const auto value = Parse_Short_Decimal(text)) return value;
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Length of the number at the start of text: sign, digits, one ".", digits, and an exponent
// only when digits follow it. 0 when no digit of a mantissa is there.
std::size_t Scan_Number(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && Is_Digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && Is_Digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exp_start = j;
    while (j < text.size() && Is_Digit(text[j])) ++j;
    if (j > exp_start) i = j;
  }
  return i;
}

// A value as its 15 significant decimal digits: value = 0.d1d2...d15 * 10^point.
struct Decimal {
  bool negative = false;
  std::string digits;  // exactly 15 digits, or empty for zero
  int point = 0;       // digits before the decimal point (may be <= 0 or > 15)
};

Decimal To_Decimal(double value) {
  Decimal d;
  if (value == 0 || !std::isfinite(value)) return d;
  d.negative = value < 0;
  char text[40];
  const auto result =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 14);
  const std::string_view s(text, static_cast<std::size_t>(result.ptr - text));
  const auto e = s.find('e');
  d.digits.reserve(15);
  for (char c : s.substr(0, e))
    if (Is_Digit(c)) d.digits += c;
  int exponent = 0;
  std::string_view exp_text = s.substr(e + 1);
  if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
  d.point = exponent + 1;
  return d;
}

// Rounds half away from zero so that places digits remain after the point (places < 0 rounds to
// tens, hundreds, ...). The result keeps its digits without trailing padding.
Decimal Round_Decimal(Decimal d, int places) {
  if (d.digits.empty()) return d;
  const long keep = static_cast<long>(d.point) + places;
  if (keep >= static_cast<long>(d.digits.size())) return d;
  if (keep < 0) return Decimal{};
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    long i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
      d.digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) return Decimal{};
  return d;
}

// The integer digits (no leading zeros, empty for zero) and exactly places fraction digits.
void Split_Decimal(const Decimal& d, int places, std::string& whole, std::string& fraction) {
  whole.clear();
  fraction.clear();
  const int n = static_cast<int>(d.digits.size());
  for (int i = 0; i < d.point; ++i) whole += i < n ? d.digits[static_cast<std::size_t>(i)] : '0';
  for (int i = 0; i < places; ++i) {
    const int index = d.point + i;
    fraction += index >= 0 && index < n ? d.digits[static_cast<std::size_t>(index)] : '0';
  }
}

std::string Text_Of(const Decimal& d) {
  if (d.digits.empty()) return "0";
  std::string out = d.negative ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  const int exponent = d.point - 1;
  if (exponent >= 15 || exponent < -7) {
    // Far from 1 the positional form would be mostly zeros.
    out += d.digits[0];
    if (n > 1) out += "." + d.digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
  }
  if (d.point <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
  } else if (d.point >= n) {
    out += d.digits + std::string(static_cast<std::size_t>(d.point - n), '0');
  } else {
    out += d.digits.substr(0, static_cast<std::size_t>(d.point)) + "." +
           d.digits.substr(static_cast<std::size_t>(d.point));
  }
  return out;
}

Decimal Trimmed(Decimal d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) return Decimal{};
  return d;
}

struct Pattern {
  std::string_view whole;     // up to the first "."
  std::string_view fraction;  // after it
  bool has_point = false;
  int places = 0;  // digit places after the point
};

bool Is_Place(char c) { return c == '0' || c == '#'; }

Pattern Parse_Pattern(std::string_view text) {
  Pattern p;
  const auto dot = text.find('.');
  p.whole = text.substr(0, dot);
  if (dot != std::string_view::npos) {
    p.has_point = true;
    p.fraction = text.substr(dot + 1);
    for (char c : p.fraction) p.places += Is_Place(c);
  }
  return p;
}

// Integer digits fill the places from the right; surplus digits go in front of the leftmost place.
std::string Format_Whole(std::string_view pattern, const std::string& digits) {
  std::string reversed;
  std::size_t next = digits.size();  // digits[next-1] is the next one to place
  std::size_t leftmost = std::string_view::npos;
  for (std::size_t i = 0; i < pattern.size() && leftmost == std::string_view::npos; ++i)
    if (Is_Place(pattern[i])) leftmost = i;
  for (std::size_t i = pattern.size(); i-- > 0;) {
    const char c = pattern[i];
    if (!Is_Place(c)) {
      reversed += c;
      continue;
    }
    if (next > 0) {
      reversed += digits[--next];
    } else if (c == '0') {
      reversed += '0';
    }
    if (i == leftmost)
      while (next > 0) reversed += digits[--next];
  }
  std::string out(reversed.rbegin(), reversed.rend());
  if (leftmost == std::string_view::npos) out += digits;  // no places: the digits close the part
  return out;
}

// Fraction digits fill the places from the left; "#" places drop trailing zeros.
std::string Format_Fraction(std::string_view pattern, const std::string& digits, bool* any_digit) {
  std::size_t last_needed = 0;  // places up to here are shown
  for (std::size_t i = 0, place = 0; i < pattern.size(); ++i) {
    if (!Is_Place(pattern[i])) continue;
    if (pattern[i] == '0' || digits[place] != '0') last_needed = place + 1;
    ++place;
  }
  std::string out;
  *any_digit = false;
  for (std::size_t i = 0, place = 0; i < pattern.size(); ++i) {
    if (!Is_Place(pattern[i])) {
      out += pattern[i];
      continue;
    }
    if (place < last_needed) {
      out += digits[place];
      *any_digit = true;
    }
    ++place;
  }
  return out;
}

}  // namespace

double Lenient_Number(std::string_view text) {
  if (const auto plain = Parse_Whole_Plain(text)) return *plain;
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (!Is_Blank(c)) compact += c;
  const std::size_t length = Scan_Number(compact);
  if (length == 0) return 0;
  return Parse_Plain(std::string_view(compact).substr(0, length)).value_or(0);
}

std::optional<double> Strict_Number(std::string_view text) {
  if (const auto plain = Parse_Whole_Plain(text)) return plain;
  while (!text.empty() && Is_Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Is_Blank(text.back())) text.remove_suffix(1);
  if (text.empty() || Scan_Number(text) != text.size()) return std::nullopt;
  return Parse_Plain(text);
}

NumberReading Read_Number(std::string_view text) {
  if (const auto plain = Parse_Whole_Plain(text)) return {*plain, plain};
  return {Lenient_Number(text), Strict_Number(text)};
}

std::string Format_General(double value) { return Text_Of(Trimmed(To_Decimal(value))); }

double Round_Half_Away(double value, int places) {
  if (!std::isfinite(value)) return value;
  const Decimal d = Round_Decimal(To_Decimal(value), places);
  return Parse_Plain(Text_Of(d)).value_or(value);
}

double Round_Half_Even(double value) {
  if (!std::isfinite(value)) return value;
  const double lower = std::floor(value);
  const double rest = value - lower;  // exact for every double
  if (rest > 0.5) return lower + 1;
  if (rest < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

std::string Format_Pattern(double value, std::string_view pattern) {
  if (pattern.empty()) return Format_General(value);
  const Pattern p = Parse_Pattern(pattern);
  const Decimal d = Round_Decimal(To_Decimal(value), p.places);
  std::string whole, fraction;
  Split_Decimal(d, p.places, whole, fraction);
  std::string out = d.digits.empty() || !d.negative ? "" : "-";
  out += Format_Whole(p.whole, whole);
  if (p.has_point) {
    bool any_digit = false;
    const std::string tail = Format_Fraction(p.fraction, fraction, &any_digit);
    // A point with no digit after it is dropped when only "#" places asked for them.
    const bool only_optional = p.places > 0 && !any_digit;
    if (!only_optional) out += '.';
    out += tail;
  }
  return out;
}

}  // namespace vever::base
