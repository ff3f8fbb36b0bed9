// Random bytes as a CSV sheet of every kind: read once, then the same rows stand for the holes
// sheet and for each other kind of sheet in one workbook, which goes through the importer.
#include <cstdint>
#include <string_view>

#include "base/text_codec.h"
#include "workbook/book_import.h"
#include "workbook/book_layout.h"
#include "workbook/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vever::workbook;
  const std::string text =
      vever::base::Decode_Text(std::string_view(reinterpret_cast<const char*>(data), size));
  BookRead read = Parse_Csv(text, "holes");
  if (!read.book) return 0;
  Book& book = *read.book;
  const Sheet rows = book.sheets.front();
  const SheetForm* holes = Find_Sheet_Form(rows.name);
  for (const auto& form : Sheet_Forms()) {
    if (&form == holes) continue;
    book.sheets.push_back(rows);
    book.sheets.back().name = std::string(form.name);
  }
  Import_Book(book);
  return 0;
}
