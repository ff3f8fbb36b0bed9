#pragma once
// A workbook as the readers give it: sheets of rows of cell texts. Numbers arrive as their general
// number form, booleans as TRUE/FALSE, dates as their serial number; empty cells as "".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vever::workbook {

struct Row {
  int number = 0;                  // 1-based row number in the sheet
  std::vector<std::string> cells;  // column A first; gaps are ""
  bool operator==(const Row&) const = default;
};

struct Sheet {
  std::string name;
  std::vector<Row> rows;  // rising row numbers; rows without cells may be absent
  bool operator==(const Sheet&) const = default;
};

struct Book {
  std::vector<Sheet> sheets;
};

// The sheet-size limits every reader enforces, so a hostile file cannot make us allocate without end.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 1024;

// A read workbook, or why it could not be read.
struct BookRead {
  std::optional<Book> book;
  std::string error;
};

// "A", "B", ..., "Z", "AA" for the 0-based column index.
std::string Column_Letters(int index);

// The 0-based column of cell-reference letters ("B12" gives 1); -1 when there are none.
int Column_Index(std::string_view reference);

// Sets the cell (0-based column) of a row, growing it with "" as needed.
void Set_Cell(Row& row, int column, std::string text);

// Reads an .xlsx, an .xls or a folder of .csv files, chosen by what the path is.
BookRead Read_Book(const std::string& path);

}  // namespace vever::workbook
