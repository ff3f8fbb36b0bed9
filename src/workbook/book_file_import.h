#pragma once
// Importing a workbook file into a data set on disk: the steps `vever import` and the window's
// 导入工作簿 share (read, check every cell, confirm replacing files, write all or nothing).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vever::workbook {

struct BookFileImport {
  enum class Outcome { Unreadable, BadCells, Declined, Failed, Written };
  Outcome outcome = Outcome::Unreadable;
  std::string error;                   // Unreadable and Failed: why
  std::vector<std::string> bad_cells;  // BadCells: "BOOK:SHEET!B12: message", in the importer's order
  std::vector<std::string> replaced;   // existing files the import replaces (or would have)
  std::size_t holes = 0;
  std::size_t hole_files = 0;     // written into the borehole folder
  std::size_t profile_files = 0;  // written beside the profile (hole list, profile lines)
  bool hole_list_written = false;
};

// Asked with the existing files the import would replace (never when there are none); false
// leaves everything as it is.
using ConfirmReplace = std::function<bool(const std::vector<std::string>& replaced)>;

// Reads the workbook at book_path (.xlsx, .xls or a folder of .csv files) and, when every cell is
// good and the replacing is confirmed, writes its per-hole files into hole_folder and, with a
// pm_path, the hole list and profile lines beside it. Nothing is written on any failure.
BookFileImport Import_Book_File(const std::string& book_path, const std::string& pm_path,
                                const std::string& hole_folder, const ConfirmReplace& confirm_replace);

}  // namespace vever::workbook
