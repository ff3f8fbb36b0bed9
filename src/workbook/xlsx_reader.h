#pragma once
// .xlsx workbooks (Office Open XML): the zip is opened with libzip, its XML read with pugixml.
#include <string>
#include <string_view>
#include <vector>

#include "workbook/book.h"

namespace vever::workbook {

// Limits on what the zip directory may announce before anything is unpacked.
inline constexpr long long kMaxUnpackedBytes = 200LL * 1024 * 1024;
inline constexpr long long kMaxPackRatio = 200;  // unpacked / packed, for entries past 1 MB

// Every sheet of the workbook, in workbook order.
BookRead Read_Xlsx(const std::string& path);

// The rows of one worksheet XML with the workbook's shared strings; fails on malformed XML and
// on cells past the sheet-size limits.
BookRead Parse_Sheet_Xml(std::string_view xml, const std::vector<std::string>& shared_strings,
                         std::string sheet_name);

// The shared strings of xl/sharedStrings.xml (rich text runs joined).
std::vector<std::string> Parse_Shared_Strings(std::string_view xml);

}  // namespace vever::workbook
