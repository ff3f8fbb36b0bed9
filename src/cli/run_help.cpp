/*
 * Writes the help of vever run to the stream it is given: a fixed usage text, then one line for
 * each command of the registry. The registry is walked twice, first to find the widest control
 * name and alias and then to print, because a column cannot be set before its longest entry is
 * known. Widths are terminal columns from Display_Width, and Padded fills by the same measure, so
 * wide characters do not push the summaries out of line. No state is kept between calls.
 */
#include <algorithm>
#include <string>

#include "cli/run_command.h"
#include "cli/text_columns.h"

namespace vever::cli {

namespace {

// The text is a raw string: quotes and the backslash of \xHH print as typed, and the first closing
// parenthesis directly followed by a double quote would end it, so that pair must not appear
// inside. It closes with "Commands:" and a line break because Print_Run_Help appends the list
// right there. The options are described by hand, with no table shared with Parse_Run_Arguments,
// so a change to an option or its range there has to be repeated here.
constexpr const char* kRunUsage = R"(Usage: vever run [options] COMMAND...

Runs main-window commands in the order given on one active drawing, without a window.
COMMAND is a control name (Command1, Command9(1), zp_zkf(0), UpDown2.up, WriteDc.Command1, ...)
or its alias; see the list below. Options and commands take effect in the order given: a --set
between two commands changes the control before the second one runs.
Each command, and each run of --set options one after another, is one step of the drawing's
history: the commands "undo" and "redo" take the last one back and make it again
("draw legend-init undo" leaves the drawing without the legend).

Data set (applied once, before the first command, wherever they stand):
  --profile PM           the profile parameter file (.PM): the text of txt_zppath
  --boreholes DIR        the borehole data folder: the text of txt_zkpath

Controls and answers (in order). CONTROL is a control name (Check1(3), Text7(0), WriteDc.Combo3)
or its caption as the window shows it: a box or list goes by the label beside it ("工程名称"
for Text7(0)). Captions compare without spaces, "&" marks, a trailing colon or semicolon (half or
full width) and ASCII case, so "字高" finds "字  高：". A caption on several controls is refused
with the list of them; TAB/CAPTION picks the one on that tab or window (常规选项/静力触探,
书写地层代号/主体字). --controls lists every control with its caption.
  --set CONTROL=VALUE    act as the user: the text of a text box or combo list (a combo also
                         selects the item of that text); 0 or 1 for a check box, whose click
                         behaviour runs when it changes; 1 chooses an option and runs its click
  --set CONTROL.index=N  choose item N of a list (-1: none) and run its choice behaviour,
                         e.g. --set Combox.index=1 for the A0 paper size
  --pick X,Y             one scripted pick: a point pick takes the point; an entity pick takes
                         the entity nearest to it within 2 drawing units (the last drawn on a
                         tie) and fails when there is none
  --pick cancel          one cancelled pick; picks beyond the queue are cancelled too
  --answer TEXT          one input-box answer; without one an input box takes its proposed text
  --yes, --no            one Yes/No answer; without one a Yes/No box answers No
  --recipe FILE          the commands and the --set, --pick, --answer, --yes and --no options
                         of a recipe file (one a line, # comments, UTF-8), taking effect where
                         --recipe stands; the bundled support/recipes/default.recipe draws the
                         profile, legend, sheet frame and title as the example does

Drawing:
  --in DRAWING.dxf       open the drawing as the active drawing before the first command
  --out DRAWING.dxf      save the active drawing as DXF after the run
  --png FILE, --svg FILE, --pdf FILE
                         export the active drawing after the run (true scale: 1 unit = 1 mm)
  --plot-style STYLE     colours of the PNG, SVG and PDF: as-drawn (default); monochrome (all
                         black, colour fills light grey); print (colours too light for white
                         paper, such as yellow, darkened)

Run:
  --settings FILE        the settings store (default $VEVER_SETTINGS, else
                         $XDG_CONFIG_HOME/vever/tbrxpath.ini)
  --support DIR          the support library for this run: syspath = DIR, tqpath = DIR/tq/;
                         DIR, DIR/pat and DIR/lin are searched for hatch patterns and linetypes.
                         Without it (and without a syspath setting) the bundled library is used
  --show CONTROL         after the run print CONTROL=VALUE on standard output (CONTROL as given):
                         the text of a text box or combo list, 0 or 1 for a check box or option
  --show CONTROL.index   print the selected index of a list, -1 when none
  --controls             list every control and exit, one line each: name, tab (or window),
                         kind, caption, and the value a run starts with (--show prints it)
  --threads N            the most threads one step of the run uses (drawing a large profile's
                         holes, writing its DXF, reading its files); default: as many as the
                         machine has, up to 8 for the drawing. The drawing is the same with any N
  --verbose              print the diagnostics of failed drawing steps, and the questions asked
  --strict               exit 1 (after writing the outputs) when any message box was shown or any
                         drawing step failed, so that a script or a batch can tell
  --help                 this text

Each message box is printed on standard error as one line "message: TEXT [TITLE]"; control
characters of the data in it are written as \xHH. A message about a data file names the file and
the line ("文件 PATH 第 N 行：...").
When a message box was shown or a step failed and the drawing is still empty (the profile could
not be read, say), no output is written: an existing file at --out, --png, --svg or --pdf stays
as it was, and the exit status is 1.
Exit status: 0 when the commands ran; 1 for a run that drew nothing after a failure, and with
--strict for any message box or failed step; 2 for unusable arguments (an unknown command or
control, a caption naming several controls, a value a control cannot take) or an output that
cannot be written.

Commands:
)";

}  // namespace

// The command list comes from the registry, so a newly registered command shows up here without a
// change to the usage text. With the controls Command1 (8 columns) and zp_zkf(0) (9 columns)
// control_width becomes 9 and the column 11: the first name gets three spaces after it, the second
// two.
void Print_Run_Help(const context::CommandRegistry& registry, std::ostream& out) {
  out << kRunUsage;
  int control_width = 0;
  // Starts at 1, not 0, because a command without an alias is printed as "-", which takes one
  // column although its empty alias measures 0. With an empty registry neither loop runs and the
  // usage text stands alone.
  int alias_width = 1;
  for (const auto& command : registry.All()) {
    control_width = std::max(control_width, Display_Width(command.control));
    alias_width = std::max(alias_width, Display_Width(command.alias));
  }
  // Needs the final widths, so it cannot be merged with the loop above. The extra 2 keeps two
  // spaces even after the widest entry. The summary comes last and is not padded, so its length
  // affects no other column.
  for (const auto& command : registry.All())
    out << "  " << Padded(command.control, control_width + 2)
        << Padded(command.alias.empty() ? "-" : command.alias, alias_width + 2) << command.summary << '\n';
}

}  // namespace vever::cli
