#pragma once
// Writes a workbook as .xlsx with libxlsxwriter, to a temporary file that is renamed into place.
#include <string>

#include "base/status.h"
#include "workbook/book.h"

namespace vever::workbook {

// Row 1 of every sheet is written bold as its header. Cells that are plain numbers
// (Is_Plain_Number) become number cells, the others text cells. Columns of the layout that take
// codes from a list get a drop-down list (a warning, not a refusal, for other values).
base::Status Write_Xlsx(const Book& book, const std::string& path);

}  // namespace vever::workbook
