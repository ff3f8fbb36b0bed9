// Random bytes as a CSV sheet of every kind, with the holes sheet taken from the same bytes.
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
  for (const auto& form : Sheet_Forms()) {
    BookRead holes = Parse_Csv(text, "holes");
    BookRead sheet = Parse_Csv(text, std::string(form.name));
    if (!holes.book || !sheet.book) continue;
    holes.book->sheets.push_back(sheet.book->sheets.front());
    Import_Book(*holes.book);
  }
  return 0;
}
