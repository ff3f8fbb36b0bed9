#pragma once
// Turns a borehole workbook into the files of a data set, checking every cell on the way.
#include <string>
#include <vector>

#include "workbook/book.h"
#include "workbook/data_set.h"

namespace vever::workbook {

// A cell the importer cannot take: where ("SHEET!B12", or "SHEET!3" for a whole row) and why.
struct Finding {
  std::string place;
  std::string message;
};

struct ImportResult {
  DataSet set;                    // complete only when findings is empty
  std::vector<Finding> findings;  // row order within each check
  bool has_hole_list = false;     // the holes sheet has a distance column
};

ImportResult Import_Book(const Book& book);

}  // namespace vever::workbook
