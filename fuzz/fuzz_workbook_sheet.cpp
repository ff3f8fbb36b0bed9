// Random bytes as a worksheet's XML and as shared strings, then the rows through the importer.
#include <cstdint>
#include <string_view>

#include "workbook/book_import.h"
#include "workbook/xlsx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vever::workbook;
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  const auto shared = Parse_Shared_Strings(xml);
  for (const char* name : {"钻孔", "岩性", "取样", "静探", "岩芯采取率", "剖面线"}) {
    BookRead read = Parse_Sheet_Xml(xml, shared, name);
    if (read.book) Import_Book(*read.book);
  }
  return 0;
}
