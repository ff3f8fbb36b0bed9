/*
 * Takes a workbook to a data set on disk in a fixed order: read, check, confirm, write. A stage
 * that stops the import returns at once with its outcome, so writing starts only when there are no
 * findings and any replacing is agreed.
 */
#include "workbook/book_file_import.h"

#include "workbook/book.h"
#include "workbook/book_import.h"
#include "workbook/data_set.h"

namespace vever::workbook {

BookFileImport Import_Book_File(const std::string& book_path, const std::string& pm_path,
                                const std::string& hole_folder, const ConfirmReplace& confirm_replace) {
  using Outcome = BookFileImport::Outcome;
  BookFileImport out;
  const BookRead read = Read_Book(book_path);
  if (!read.book) {
    // outcome keeps its initial value, Unreadable.
    out.error = read.error;
    return out;
  }
  const ImportResult result = Import_Book(*read.book);
  for (const auto& finding : result.findings)
    out.bad_cells.push_back(book_path + ":" + finding.place + ": " + finding.message);
  if (!out.bad_cells.empty()) {
    out.outcome = Outcome::BadCells;
    return out;
  }
  out.replaced = Files_Replaced(result.set, pm_path, hole_folder);
  if (!out.replaced.empty() && !confirm_replace(out.replaced)) {
    out.outcome = Outcome::Declined;
    return out;
  }
  if (const auto written = Write_Data_Set(result.set, pm_path, hole_folder); !written) {
    out.outcome = Outcome::Failed;
    out.error = written.message;
    return out;
  }
  out.outcome = Outcome::Written;
  out.holes = result.set.holes.size();
  out.hole_files = result.set.hole_files.size();
  // Without a profile path these counts stay 0, even if the set holds a hole list. With one, a
  // hole list counts as one file: a list and three line files give 4.
  if (!pm_path.empty()) {
    out.hole_list_written = !result.set.hole_list.empty();
    out.profile_files = (out.hole_list_written ? 1 : 0) + result.set.profile_files.size();
  }
  return out;
}

}  // namespace vever::workbook
