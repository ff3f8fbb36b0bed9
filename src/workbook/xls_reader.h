#pragma once
// Old binary .xls workbooks (BIFF), read with libfreexl.
#include <string>

#include "workbook/book.h"

namespace vever::workbook {

// Every sheet of the workbook, in workbook order.
BookRead Read_Xls(const std::string& path);

}  // namespace vever::workbook
