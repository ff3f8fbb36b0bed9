/*
 * Converts between column letters and 0-based indices, widens rows on demand and picks the reader
 * that fits a workbook path.
 */
#include "workbook/book.h"

#include <filesystem>

#include "base/text_codec.h"
#include "workbook/csv_reader.h"
#include "workbook/xls_reader.h"
#include "workbook/xlsx_reader.h"

namespace vever::workbook {

std::string Column_Letters(int index) {
  std::string letters;
  // There is no zero digit, hence the n - 1: index 27 starts with n = 28, which gives B, then n =
  // 1 puts A in front, for "AB".
  for (int n = index + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
  return letters;
}

int Column_Index(std::string_view reference) {
  long value = 0;
  std::size_t i = 0;
  for (; i < reference.size(); ++i) {
    char c = reference[i];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    value = value * 26 + (c - 'A' + 1);
    // Stops long before value could overflow; the index returned is then far above kMaxColumns.
    if (value > kMaxColumns * 26L) break;
  }
  return i == 0 ? -1 : int(value - 1);
}

void Set_Cell(Row& row, int column, std::string text) {
  if (column < 0) return;
  if (std::size_t(column) >= row.cells.size()) row.cells.resize(std::size_t(column) + 1);
  row.cells[std::size_t(column)] = std::move(text);
}

BookRead Read_Book(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return Read_Csv_Folder(path);
  if (!std::filesystem::exists(path, ec)) return {std::nullopt, path + ": no such file or folder"};
  const std::string lower = base::To_Lower_Ascii(path);
  if (lower.ends_with(".xls")) return Read_Xls(path);
  // Any file not ending in .xls, in either letter case, is read as .xlsx.
  return Read_Xlsx(path);
}

}  // namespace vever::workbook
