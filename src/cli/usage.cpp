/*
 * Prints the short usage of the executable on standard output, with the forms of the window start
 * and of each subcommand, and points to the --help of run, check and batch for their full options.
 */
#include <cstdio>

#include "cli/subcommands.h"

namespace vever::cli {

void Print_Usage() {
  // The text is itself the printf format and no arguments follow, so a percent sign added here
  // must be doubled. Adjacent literals join into one string, so each line needs its own line break
  // at the end.
  std::printf(
      "Usage:\n"
      "  vever [--settings FILE] [PROFILE.PM]\n"
      "                              open the main window and the drawing window, on the settings\n"
      "                              store FILE (default $VEVER_SETTINGS, else\n"
      "                              $XDG_CONFIG_HOME/vever/tbrxpath.ini), with PROFILE.PM selected\n"
      "  vever run [options] COMMAND...   run main-window commands on one drawing (vever run --help)\n"
      "  vever render DRAWING.dxf [--png FILE] [--dpi N] [--svg FILE] [--pdf FILE]\n"
      "  vever check --profile PM --boreholes DIR [--json] [--support DIR]\n"
      "                              check the data set before drawing (vever check --help)\n"
      "  vever batch (FOLDER | MANIFEST.csv) --out DIR [--recipe FILE] [--jobs N] [--shard I/N]\n"
      "              [--boreholes DIR] [--book FILE.pdf] [--force]\n"
      "                              draw many profiles at once (vever batch --help)\n"
      "  vever import BOOK --boreholes DIR [--profile PM] [--yes]   borehole logs from a workbook\n"
      "  vever export-book --profile PM --boreholes DIR BOOK.xlsx   a data set as a workbook\n"
      "  vever book-template BOOK.xlsx   an empty borehole workbook with notes\n"
      "  vever settings get SECTION KEY\n"
      "  vever settings set SECTION KEY VALUE\n"
      "  vever --version | --help\n");
}

}  // namespace vever::cli
