#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vever::base {

// The leading decimal number of the text, blanks ignored; 0 when there is none ("12.5m" -> 12.5).
double Lenient_Number(std::string_view text);

// The whole text (surrounding blanks allowed) as a number; nullopt otherwise.
std::optional<double> Strict_Number(std::string_view text);

// A field read both ways at once, as Lenient_Number and Strict_Number read it.
struct NumberReading {
  double lenient = 0;
  std::optional<double> strict;
};
NumberReading Read_Number(std::string_view text);

// Shortest text with at most 15 significant digits: 125, 12.5, 0.3, -20.
std::string Format_General(double value);

// Rounds half away from zero on the 15-significant-digit decimal form (2.675 -> 2.68 at 2 places).
double Round_Half_Away(double value, int places);

// Rounds to an integer, halves to even (12.5 -> 12, 13.5 -> 14).
double Round_Half_Even(double value);

// Formats with a number pattern: "0" and "#" digit places, one ".", other characters copied;
// "0+000" gives 1+234 for 1234, 0+056 for 56, -0+120 for -120.
std::string Format_Pattern(double value, std::string_view pattern);

}  // namespace vever::base
