#pragma once
// Sheets kept as .csv files: UTF-8 (with or without BOM) or GBK, comma or tab separated, fields
// quoted the usual way ("" inside quotes is one quote, quotes may hold line breaks).
#include <string>
#include <string_view>

#include "workbook/book.h"

namespace vever::workbook {

// The rows of one CSV text (already decoded to UTF-8); row numbers count records from 1.
// Fails only on sheet-size limits.
BookRead Parse_Csv(std::string_view text, std::string sheet_name);

// Every *.csv file of the folder (any letter case) as a sheet named after the file's stem, in
// name order.
BookRead Read_Csv_Folder(const std::string& folder);

}  // namespace vever::workbook
