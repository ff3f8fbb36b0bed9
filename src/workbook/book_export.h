#pragma once
// The workbook of a data set, and the empty workbook a geologist starts from.
#include "workbook/book.h"
#include "workbook/book_layout.h"
#include "workbook/data_set.h"

namespace vever::workbook {

// One sheet per record kind in layout order (a header row, then one row per record); the profile
// lines sheet only when the set has point lines.
Book Book_From_Data_Set(const DataSet& set);

// Every sheet with its header row only, then the notes sheet explaining each column.
Book Template_Book();

// The header a sheet column is written with: its Chinese name, with "(m)" for lengths.
std::string Header_Text(const ColumnForm& column);

// True when the text is a plain number whose general number form is the text itself: such a cell
// is written as a number, every other one as text, so reading the cell back gives the text.
bool Is_Plain_Number(std::string_view text);

}  // namespace vever::workbook
