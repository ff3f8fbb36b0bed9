/*
 * Decides which names may become part of a file path and which numbers are small enough to use.
 */
#include "data/data_limits.h"

#include <cmath>

namespace vever::data {

const char* Name_Problem(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // Testing single bytes is enough in UTF-8, where the bytes of a multi-byte character are all
    // 0x80 or above.
    if (c == '/' || c == '\\') return "含路径分隔符";
    if (c < 0x20 || c == 0x7F) return "含控制字符";
    // C1 controls (U+0080 to U+009F) as UTF-8.
    if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F &&
        static_cast<unsigned char>(name[i + 1]) >= 0x80)
      return "含控制字符";
  }
  if (name.find("..") != std::string_view::npos) return "含“..”";
  return nullptr;
}

bool In_Range(double value) { return std::isfinite(value) && std::fabs(value) <= kLargestExtent; }

}  // namespace vever::data
