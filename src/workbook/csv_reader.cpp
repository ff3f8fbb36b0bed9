/*
 * Turns CSV text into sheets, one per text, and a folder of such files into a book. Parse_Csv
 * guesses the separator, then lets a cursor hand over one field at a time until the record ends,
 * keeping only rows with content. Read_Csv_Folder decodes the files in sorted order, runs each
 * through Parse_Csv and gathers the sheets; the first failure ends the read without a book.
 */
#include "workbook/csv_reader.h"

#include <algorithm>
#include <filesystem>

#include "base/atomic_file.h"
#include "base/text_codec.h"

namespace vever::workbook {

namespace {

// Judges by the first line alone. Two tabs and one comma give a tab; a tie, including a line with
// neither, gives a comma.
char Guess_Separator(std::string_view text) {
  const std::string_view first = text.substr(0, text.find_first_of("\r\n"));
  const auto tabs = std::count(first.begin(), first.end(), '\t');
  const auto commas = std::count(first.begin(), first.end(), ',');
  return tabs > commas ? '\t' : ',';
}

struct CsvCursor {
  std::string_view text;
  std::size_t pos = 0;
  char separator = ',';

  bool At_End() const { return pos >= text.size(); }

  // One field; sets end_of_record when the field closed its record.
  std::string Next_Field(bool& end_of_record) {
    std::string field;
    end_of_record = false;
    // A quote is special only as the first character of a field; later in an unquoted field it is
    // kept as text.
    if (pos < text.size() && text[pos] == '"') {
      ++pos;
      while (pos < text.size()) {
        const char c = text[pos++];
        if (c != '"') {
          field += c;
        } else if (pos < text.size() && text[pos] == '"') {
          // Two quotes inside quotes stand for one, so both are consumed and the field stays open.
          field += '"';
          ++pos;
        } else {
          break;
        }
      }
    }
    // Also runs after a closing quote, so text between it and the separator is appended: "a"b
    // becomes ab.
    while (pos < text.size()) {
      const char c = text[pos];
      if (c == separator) {
        ++pos;
        return field;
      }
      if (c == '\r' || c == '\n') {
        ++pos;
        // CR LF is one record end; taken as two it would add an empty record and shift the row
        // numbers.
        if (c == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        end_of_record = true;
        return field;
      }
      field += c;
      ++pos;
    }
    // The end of the text closes the last record. For "a," the second call starts here with
    // nothing left and returns an empty field, which lets the caller's loop finish.
    end_of_record = true;
    return field;
  }
};

}  // namespace

BookRead Parse_Csv(std::string_view text, std::string sheet_name) {
  // Left in place, the BOM would become part of the first header and hide an opening quote.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Sheet sheet{std::move(sheet_name), {}};
  CsvCursor cursor{text, 0, Guess_Separator(text)};
  int number = 0;
  while (!cursor.At_End()) {
    // Blank records count too, so they use up the limit and later rows keep their place: "a", "",
    // "b" gives rows 1 and 3.
    if (++number > kMaxRows)
      return {std::nullopt, sheet.name + ": more than " + std::to_string(kMaxRows) + " rows"};
    Row row{number, {}};
    bool end = false;
    while (!end) {
      // Tested before adding, so exactly kMaxColumns fields are accepted. Empty trailing fields
      // count, since they are trimmed only afterwards.
      if (row.cells.size() >= std::size_t(kMaxColumns))
        return {std::nullopt, sheet.name + "!" + std::to_string(number) + ": more than " +
                                  std::to_string(kMaxColumns) + " columns"};
      row.cells.push_back(cursor.Next_Field(end));
    }
    while (!row.cells.empty() && row.cells.back().empty()) row.cells.pop_back();
    if (!row.cells.empty()) sheet.rows.push_back(std::move(row));
  }
  Book book;
  book.sheets.push_back(std::move(sheet));
  return {std::move(book), {}};
}

BookRead Read_Csv_Folder(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file() && base::To_Lower_Ascii(entry.path().extension().string()) == ".csv")
      files.push_back(entry.path());
  }
  if (ec) return {std::nullopt, folder + ": " + ec.message()};
  // Directory order is unspecified; sorting makes the sheet order repeatable.
  std::sort(files.begin(), files.end());
  Book book;
  for (const auto& file : files) {
    const auto bytes = base::Read_File_Bytes(file.string());
    if (!bytes) return {std::nullopt, file.string() + ": cannot be read"};
    BookRead one = Parse_Csv(base::Decode_Text(*bytes), file.stem().string());
    if (!one.book) return {std::nullopt, folder + ":" + one.error};
    // A successful Parse_Csv returns exactly one sheet.
    book.sheets.push_back(std::move(one.book->sheets.front()));
  }
  if (book.sheets.empty()) return {std::nullopt, folder + ": no .csv files in the folder"};
  return {std::move(book), {}};
}

}  // namespace vever::workbook
