#pragma once
#include <string_view>

#include "data/record_readers.h"

namespace vever::borehole {

// A line of nothing but blanks in a zone or run file is no interval: drawn, it would reach back
// up to the hole top.
inline bool Is_Blank_Interval(const data::Interval& interval) {
  auto blank = [](std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; };
  return blank(interval.depth_text) && blank(interval.code);
}

}  // namespace vever::borehole
