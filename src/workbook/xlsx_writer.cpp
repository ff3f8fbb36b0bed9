/*
 * Writes a Book through libxlsxwriter, sheet by sheet, into the temporary of an atomic file.
 * Write_Sheet fills in the cells and freezes the header row, then Add_Drop_Downs attaches code
 * lists to the columns that the sheet's form recognises. The workbook is closed before the commit,
 * because the library writes the file on closing.
 */
#include "workbook/xlsx_writer.h"

#include <xlsxwriter.h>

#include "base/atomic_file.h"
#include "base/numbers.h"
#include "workbook/book_export.h"
#include "workbook/book_layout.h"

namespace vever::workbook {

namespace {

void Add_Drop_Downs(lxw_worksheet* worksheet, const Sheet& sheet) {
  const SheetForm* form = Find_Sheet_Form(sheet.name);
  if (!form || sheet.rows.empty()) return;
  const Row& header = sheet.rows.front();
  for (std::size_t c = 0; c < header.cells.size(); ++c) {
    // The form column is found by header text, so the list follows its column wherever it stands
    // in the sheet. Headers the form does not know get no list.
    const int column = Find_Column(*form, header.cells[c]);
    if (column < 0 || form->columns[std::size_t(column)].choices.empty()) continue;
    std::vector<std::string> texts(form->columns[std::size_t(column)].choices.begin(),
                                   form->columns[std::size_t(column)].choices.end());
    // The library takes a null-terminated array of C strings. The pointers lead into texts, which
    // must stay unchanged until the validation has been added.
    std::vector<char*> list;
    list.reserve(texts.size() + 1);
    for (auto& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    lxw_data_validation validation{};
    validation.validate = LXW_VALIDATION_TYPE_LIST;
    validation.value_list = list.data();
    validation.error_type = LXW_VALIDATION_ERROR_TYPE_WARNING;
    // Rows count from 0 here: the range starts below the header and runs to the last row a sheet
    // can have.
    worksheet_data_validation_range(worksheet, 1, lxw_col_t(c), LXW_ROW_MAX - 1, lxw_col_t(c), &validation);
  }
}

lxw_error Write_Sheet(lxw_workbook* workbook, const Sheet& sheet, lxw_format* bold) {
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.name.c_str());
  if (!worksheet) return LXW_ERROR_SHEETNAME_ALREADY_USED;
  worksheet_set_column(worksheet, 0, 12, 14, nullptr);
  for (const Row& row : sheet.rows) {
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      const std::string& text = row.cells[c];
      if (text.empty()) continue;
      const lxw_row_t r = lxw_row_t(row.number - 1);
      // Is_Plain_Number decides before Strict_Number is dereferenced. Row 1 stays text even where
      // a header looks like a number.
      const lxw_error error =
          row.number > 1 && Is_Plain_Number(text)
              ? worksheet_write_number(worksheet, r, lxw_col_t(c), *base::Strict_Number(text), nullptr)
              : worksheet_write_string(worksheet, r, lxw_col_t(c), text.c_str(),
                                       row.number == 1 ? bold : nullptr);
      if (error != LXW_NO_ERROR) return error;
    }
  }
  worksheet_freeze_panes(worksheet, 1, 0);
  Add_Drop_Downs(worksheet, sheet);
  return LXW_NO_ERROR;
}

}  // namespace

base::Status Write_Xlsx(const Book& book, const std::string& path) {
  // The library writes by file name: it gets the atomic file's temporary, which Commit puts in place.
  base::AtomicFile file(path);
  if (!file.Opened()) return file.Opened();
  const std::string temporary = file.Hand_Over();
  lxw_workbook* workbook = workbook_new(temporary.c_str());
  if (!workbook) return base::Status::Failure(path + ": cannot be written");
  lxw_format* bold = workbook_add_format(workbook);
  format_set_bold(bold);
  lxw_error error = LXW_NO_ERROR;
  for (const Sheet& sheet : book.sheets)
    if (error == LXW_NO_ERROR) error = Write_Sheet(workbook, sheet, bold);
  // Closing also frees the workbook, so it happens after a failed sheet too. The earlier error is
  // the one reported.
  const lxw_error closed = workbook_close(workbook);
  if (error == LXW_NO_ERROR) error = closed;
  if (error != LXW_NO_ERROR)
    return base::Status::Failure(path + ": cannot be written: " + lxw_strerror(error));
  return file.Commit();
}

}  // namespace vever::workbook
