#pragma once
// Values of the tags a DXF read takes: a value that is not what its group code needs fails the read
// (DxfFormatError), naming the value's own line.
#include <cstddef>
#include <string>
#include <string_view>

#include "cadhost/dxf/dxf_tag_reader.h"

namespace vever::cadhost {

[[noreturn]] void Fail(const DxfTag& tag, const std::string& message);
[[noreturn]] void Fail_Value(const DxfTag& tag, const std::string& needed);

double Real_Of(const DxfTag& tag);
double Radians_Of(const DxfTag& tag);  // the file holds degrees
long long Int_Of(const DxfTag& tag);
// A count that drives the layout of the tags after it; never used to reserve memory.
std::size_t Count_Of(const DxfTag& tag);

// Without the spaces and tabs around it, as readers compare keywords and names.
std::string_view Trimmed(std::string_view text);
bool Is(std::string_view value, std::string_view keyword);

}  // namespace vever::cadhost
