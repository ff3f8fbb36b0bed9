/*
 * Turns a binary .xls file into a Book through freexl, sheet by sheet and row by row. Cell values
 * become text on the way in, and cells without text are left out. An unreadable sheet or one past
 * the size limit ends the read with an error and no book.
 */
#include "workbook/xls_reader.h"

#include <freexl.h>

#include "base/numbers.h"

namespace vever::workbook {

namespace {

// Dates and times arrive from freexl as ready text, so they share the text branch. A null text or
// an unlisted type gives an empty string, which Read_Xls drops.
std::string Value_Text(const FreeXL_CellValue& value) {
  switch (value.type) {
    case FREEXL_CELL_INT:
      return std::to_string(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return base::Format_General(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      return value.value.text_value ? value.value.text_value : "";
    default:
      return {};
  }
}

struct XlsHandle {
  const void* handle = nullptr;
  ~XlsHandle() {
    if (handle) freexl_close(handle);
  }
};

}  // namespace

BookRead Read_Xls(const std::string& path) {
  XlsHandle xls;
  if (freexl_open(path.c_str(), &xls.handle) != FREEXL_OK)
    return {std::nullopt, path + ": not an .xls workbook (the file is not in the Excel 97-2003 format)"};
  unsigned int count = 0;
  if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
    return {std::nullopt, path + ": the workbook's sheet list cannot be read"};
  Book book;
  for (unsigned int index = 0; index < count; ++index) {
    const char* name = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    // Dimensions and cell values are those of the active worksheet, so the selection has to come
    // before both.
    if (freexl_get_worksheet_name(xls.handle, index, &name) != FREEXL_OK ||
        freexl_select_active_worksheet(xls.handle, index) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK)
      return {std::nullopt, path + ": sheet " + std::to_string(index + 1) + " cannot be read"};
    Sheet sheet{name ? name : "", {}};
    if (rows > unsigned(kMaxRows) || columns > kMaxColumns)
      return {std::nullopt, path + ":" + sheet.name + ": " + std::to_string(rows) + " rows by " +
                                std::to_string(columns) + " columns is past the sheet-size limit"};
    for (unsigned int r = 0; r < rows; ++r) {
      // freexl counts rows from 0, the book from 1: r = 4 becomes row 5. Rows without cells are
      // not stored, so the numbers may have gaps.
      Row row{int(r) + 1, {}};
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(xls.handle, r, c, &value) != FREEXL_OK) continue;
        std::string text = Value_Text(value);
        if (!text.empty()) Set_Cell(row, c, std::move(text));
      }
      if (!row.cells.empty()) sheet.rows.push_back(std::move(row));
    }
    book.sheets.push_back(std::move(sheet));
  }
  return {std::move(book), {}};
}

}  // namespace vever::workbook
