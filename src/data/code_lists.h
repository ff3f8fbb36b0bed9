#pragma once
// The code lists of a loaded data set (lithology, stratum, weathering, Lugeon classes) and the
// colour of a lithology code.
#include <string>
#include <string_view>

#include "context/context.h"

namespace vever::data {

inline constexpr const char* kHoleDataError = "钻孔柱状剖面数据存在错误，可能是孔深数据存在非数字字符";

// Rebuilds the list (or, for ".-m", the two lists) of the extension ".-c", ".-b", ".-g" or ".-m"
// from every hole's file; each list ends with one empty entry. Shows kHoleDataError once when a
// file cannot be read or a ".-m" file ends in a partial record.
void Collect_Codes(context::Context& ctx, std::string_view extension);

// Class 1 to 5 of a Lugeon value (text taken leniently) and its legend label.
int Lugeon_Class(std::string_view text);
std::string Lugeon_Label(std::string_view text);

// The colour index of a lithology code: 1 + the index of the first litho_codes entry equal to it
// ignoring letter case; 0 when none is.
int Hole_Color(const context::Context& ctx, std::string_view code);

}  // namespace vever::data
