// The number conversions on any text, and the formatters on the numbers they give.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vever::base;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double lenient = Lenient_Number(text);
  if (!std::isfinite(lenient)) std::abort();
  if (const auto strict = Strict_Number(text)) {
    if (!std::isfinite(*strict) || *strict != lenient) std::abort();
  }
  // The general form reads back, strictly, as the value to 15 significant digits.
  const std::string general = Format_General(lenient);
  const auto back = Strict_Number(general);
  if (!back) std::abort();
  if (lenient != 0 && std::fabs(*back - lenient) > std::fabs(lenient) * 1e-14) std::abort();
  if (general == "-0") std::abort();

  const int places = size ? data[0] % 8 : 2;
  const double rounded = Round_Half_Away(lenient, places);
  if (!std::isfinite(rounded)) std::abort();
  if (std::fabs(rounded - lenient) > 0.5 * std::pow(10.0, -places) * (1 + 1e-9) + std::fabs(lenient) * 1e-14)
    std::abort();
  const double even = Round_Half_Even(lenient);
  if (std::fabs(even - lenient) > 0.5) std::abort();

  // The first bytes, up to a NUL, are also a pattern.
  const std::string pattern = text.substr(0, std::min<std::size_t>(text.find('\0'), 24));
  Format_Pattern(lenient, pattern);
  Format_Pattern(1234.5678, pattern);
  Format_Pattern(-0.0005, pattern);
  return 0;
}
