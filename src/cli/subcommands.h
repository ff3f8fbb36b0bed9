#pragma once
// The sub-commands of the vever executable; each returns the exit status.
#include <string>
#include <vector>

namespace vever::cli {

using Args = std::vector<std::string>;

int Run_Settings_Command(const Args& args);       // vever settings get|set SECTION KEY [VALUE]
int Run_Run_Command(const Args& args);            // vever run [options] COMMAND...
int Run_Render_Command(const Args& args);         // vever render DRAWING.dxf --png/--svg/--pdf FILE
int Run_Import_Command(const Args& args);         // vever import BOOK --boreholes DIR [--profile PM] [--yes]
int Run_Export_Book_Command(const Args& args);    // vever export-book --profile PM --boreholes DIR BOOK.xlsx
int Run_Book_Template_Command(const Args& args);  // vever book-template BOOK.xlsx
int Run_Check_Command(const Args& args);          // vever check --profile PM --boreholes DIR [--json]
int Run_Batch_Command(const Args& args);          // vever batch (FOLDER | MANIFEST.csv) --out DIR [options]
void Print_Usage();

}  // namespace vever::cli
