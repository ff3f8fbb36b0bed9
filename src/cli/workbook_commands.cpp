// vever import, vever export-book and vever book-template: borehole logs kept in a workbook.
#include <cstdio>
#include <string>
#include <vector>

#include "base/file_lookup.h"
#include "base/text_codec.h"
#include "cli/subcommands.h"
#include "workbook/book_export.h"
#include "workbook/book_file_import.h"
#include "workbook/book_import.h"
#include "workbook/data_set.h"
#include "workbook/xlsx_writer.h"

namespace vever::cli {

namespace {

// What the three workbook commands share. The parser accepts the same options for each of them,
// and each command then checks which ones it needs.
struct BookArgs {
  std::string profile, boreholes;
  bool yes = false;
  Args words;
  bool help = false;
  std::string error;
};

BookArgs Parse_Book_Args(const Args& args) {
  BookArgs out;
  // Stops at the first error, so order matters for help: "--help --bogus" still sets help, which
  // the commands test before the error, while "--bogus --help" ends before help is seen.
  for (std::size_t i = 0; i < args.size() && out.error.empty(); ++i) {
    const std::string& arg = args[i];
    // Takes the following argument and moves i past it, so the loop does not read it again as a
    // word. A missing or empty value sets the error and leaves the target as it was.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size() || args[i + 1].empty())
        out.error = arg + " needs a value";
      else
        into = args[++i];
    };
    if (arg == "--help" || arg == "-h")
      out.help = true;
    else if (arg == "--profile")
      value(out.profile);
    else if (arg == "--boreholes")
      value(out.boreholes);
    else if (arg == "--yes")
      out.yes = true;
    else if (arg.starts_with("--"))
      out.error = "unknown option '" + arg + "'";
    else
      out.words.push_back(arg);
  }
  return out;
}

// Returns the status 2 so that callers can report and leave in one statement. The usage may be an
// empty string when the arguments themselves were fine.
int Usage_Error(const char* command, const std::string& why, const char* usage) {
  std::fprintf(stderr, "vever %s: %s\n%s", command, why.c_str(), usage);
  return 2;
}

// Looks at the name only, ignoring ASCII case ("a.pm" passes); whether the file exists is a
// separate question.
bool Is_Profile_Path(const std::string& path) { return base::To_Upper_Ascii(path).ends_with(".PM"); }

constexpr const char* kImportUsage =
    "Usage: vever import BOOK --boreholes DIR [--profile PM] [--yes]\n"
    "Reads the borehole logs of BOOK (.xlsx, .xls, or a folder of .csv files named after the sheets)\n"
    "and writes every per-hole file into DIR (GBK, CR LF); with --profile also the hole list and the\n"
    "profile lines beside PM. Nothing is written when a cell is bad: each is reported as\n"
    "BOOK:SHEET!B12: message (exit 1). Existing files are replaced only with --yes.\n";

constexpr const char* kExportUsage =
    "Usage: vever export-book --profile PM --boreholes DIR BOOK.xlsx\n"
    "Writes the hole list of PM, every per-hole file of DIR and the profile lines as a workbook.\n";

constexpr const char* kTemplateUsage =
    "Usage: vever book-template BOOK.xlsx\n"
    "Writes an empty borehole workbook: every sheet with its headers, drop-down lists for codes\n"
    "and a notes sheet (说明) explaining each column.\n";

}  // namespace

// Checks the arguments, leaves the work to Import_Book_File and turns its outcome into messages
// and a status: 2 for unusable arguments, an unreadable book or files that need --yes, 1 for bad
// cells or a failed write, 0 when the files were written.
int Run_Import_Command(const Args& args) {
  const BookArgs a = Parse_Book_Args(args);
  if (a.help) return std::printf("%s", kImportUsage), 0;
  if (!a.error.empty()) return Usage_Error("import", a.error, kImportUsage);
  if (a.words.size() != 1) return Usage_Error("import", "give one workbook", kImportUsage);
  if (a.boreholes.empty()) return Usage_Error("import", "--boreholes DIR is missing", kImportUsage);
  if (!a.profile.empty() && !Is_Profile_Path(a.profile))
    return Usage_Error("import", a.profile + " is not a .PM file", kImportUsage);
  using Outcome = workbook::BookFileImport::Outcome;
  // The callback gives the --yes flag as its answer whatever names it is passed, so the command
  // never stops to ask and can run in a script.
  const workbook::BookFileImport done = workbook::Import_Book_File(
      a.words[0], a.profile, a.boreholes, [&](const std::vector<std::string>&) { return a.yes; });
  switch (done.outcome) {
    case Outcome::Unreadable:
      return Usage_Error("import", done.error, "");
    case Outcome::BadCells:
      for (const auto& line : done.bad_cells) std::fprintf(stderr, "%s\n", line.c_str());
      std::fprintf(stderr, "vever import: nothing was written (%zu bad cells)\n", done.bad_cells.size());
      return 1;
    case Outcome::Declined:
      // Reads the first name of the list, so this outcome must come with at least one file in
      // replaced.
      std::fprintf(
          stderr, "vever import: %zu existing files would be replaced (%s ...); pass --yes to replace them\n",
          done.replaced.size(), done.replaced.front().c_str());
      return 2;
    case Outcome::Failed:
      std::fprintf(stderr, "vever import: %s (nothing was changed)\n", done.error.c_str());
      return 1;
    case Outcome::Written:
      break;
  }
  std::printf("%zu holes, %zu files written to %s%s\n", done.holes, done.hole_files, a.boreholes.c_str(),
              done.hole_list_written ? " and the hole list beside the profile" : "");
  return 0;
}

int Run_Export_Book_Command(const Args& args) {
  const BookArgs a = Parse_Book_Args(args);
  if (a.help) return std::printf("%s", kExportUsage), 0;
  if (!a.error.empty()) return Usage_Error("export-book", a.error, kExportUsage);
  if (a.words.size() != 1) return Usage_Error("export-book", "give one BOOK.xlsx", kExportUsage);
  // Stricter than import, which checks just the name of the profile: here the file is read, so it
  // must exist already.
  if (a.profile.empty() || !Is_Profile_Path(a.profile) || !base::File_Exists(a.profile))
    return Usage_Error("export-book", "--profile needs an existing .PM file", kExportUsage);
  if (a.boreholes.empty() || !base::Folder_Exists(a.boreholes))
    return Usage_Error("export-book", "--boreholes needs an existing folder", kExportUsage);
  const workbook::DataSet set = workbook::Read_Data_Set(a.profile, a.boreholes);
  const workbook::Book book = workbook::Book_From_Data_Set(set);
  // Lines the layout cannot hold as written come back in its own form; say which.
  const workbook::DataSet again = workbook::Import_Book(book).set;
  // The book has been imported back in memory, and each per-hole file is compared with what was
  // read from disk. A file that is missing or has any differing line is named on standard error.
  // This is a warning: the workbook is still written and the status does not change. The hole list
  // and the profile lines are not compared.
  for (const auto& [name, lines] : set.hole_files) {
    const auto found = again.hole_files.find(name);
    if (found == again.hole_files.end() || found->second != lines)
      std::fprintf(stderr, "vever export-book: %s will not import back exactly as it is on disk\n",
                   name.c_str());
  }
  // An output that cannot be written gives 2, the same status as unusable arguments.
  if (const auto written = workbook::Write_Xlsx(book, a.words[0]); !written) {
    std::fprintf(stderr, "vever export-book: %s\n", written.message.c_str());
    return 2;
  }
  std::printf("%zu holes written to %s\n", set.holes.size(), a.words[0].c_str());
  return 0;
}

// Parsed like the other two commands, but with no data set to read: the one word is the output
// path, and the content comes from Template_Book.
int Run_Book_Template_Command(const Args& args) {
  const BookArgs a = Parse_Book_Args(args);
  if (a.help) return std::printf("%s", kTemplateUsage), 0;
  if (!a.error.empty()) return Usage_Error("book-template", a.error, kTemplateUsage);
  if (a.words.size() != 1) return Usage_Error("book-template", "give one BOOK.xlsx", kTemplateUsage);
  if (const auto written = workbook::Write_Xlsx(workbook::Template_Book(), a.words[0]); !written) {
    std::fprintf(stderr, "vever book-template: %s\n", written.message.c_str());
    return 2;
  }
  return 0;
}

}  // namespace vever::cli
