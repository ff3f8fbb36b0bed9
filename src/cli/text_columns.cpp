/*
 * Measures and pads text by terminal columns, counting each code point from U+1100 upwards as two
 * and the rest as one.
 */
#include "cli/text_columns.h"

#include <algorithm>

#include "base/text_codec.h"

namespace vever::cli {

int Display_Width(const std::string& text) {
  int width = 0;
  for (const char32_t c : base::To_Code_Points(text)) width += c >= 0x1100 ? 2 : 1;
  return width;
}

std::string Padded(const std::string& text, int width) {
  return text + std::string(std::max(1, width - Display_Width(text)), ' ');
}

}  // namespace vever::cli
