#pragma once
// The hatch pattern a lithology code is drawn with: its own, or the placeholder when the support
// path has none, so a rock the library does not know still shows as a hatched band.
#include <string>

#include "context/context.h"

namespace vever::draw {

inline constexpr const char* kPlaceholderPattern = "zz00";
inline constexpr int kLegendSample = -1;  // the hole of a legend cell, which belongs to none
inline constexpr int kProfileArea = -2;   // an area hatched between the holes

// `code` when its pattern can be read from the support path, else kPlaceholderPattern. The first
// code without a pattern leaves one diagnostic naming the code, the hole (by index into the hole
// list, kLegendSample or kProfileArea) and the reason; later layers of that code leave none.
std::string Litho_Pattern(context::Context& ctx, const std::string& code, int hole,
                          const std::string& file = {});

}  // namespace vever::draw
