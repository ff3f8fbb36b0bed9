#pragma once
// Columns of text for a terminal, where a Chinese character takes two columns.
#include <string>

namespace vever::cli {

int Display_Width(const std::string& text);

// `text` followed by spaces up to `width` columns, at least one.
std::string Padded(const std::string& text, int width);

}  // namespace vever::cli
