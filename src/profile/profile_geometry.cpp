#include "profile/profile_geometry.h"

#include <cmath>
#include <stdexcept>

#include "base/numbers.h"
#include "data/data_limits.h"

namespace vever::profile {

namespace {
// Far beyond any sheet, well below what could stall a loop; the readers refuse values past it.
constexpr double kLargestExtent = data::kLargestExtent;
}  // namespace

std::optional<long long> Loop_Extent(context::Context& ctx, double extent, const char* step) {
  if (!std::isfinite(extent) || std::fabs(extent) > kLargestExtent) {
    ctx.Record_Diagnostic(step, "the profile extent is not drawable: " + base::Format_General(extent));
    return std::nullopt;
  }
  return static_cast<long long>(std::floor(extent));
}

double Required_Number(const std::string& text, const char* what) {
  std::optional<double> value = base::Strict_Number(text);
  if (!value || !std::isfinite(*value)) {
    throw std::runtime_error(std::string(what) + " is not a number: \"" + text + "\"");
  }
  return *value;
}

}  // namespace vever::profile
