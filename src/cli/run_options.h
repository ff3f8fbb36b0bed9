#pragma once
// The arguments of `vever run`, parsed into the steps that take effect in order and the settings
// of the whole run.
#include <optional>
#include <string>
#include <vector>

#include "cadhost/model/drawing.h"
#include "cli/subcommands.h"
#include "render/plot_style.h"

namespace vever::cli {

struct RunStep {
  enum class Kind { Command, SetValue, SelectItem, Pick, CancelPick, Answer, Yes, No };
  Kind kind = Kind::Command;
  std::string name;      // command or control
  std::string value;     // --set value, --answer text
  int index = -1;        // --set CONTROL.index=N
  cadhost::Point point;  // --pick X,Y
};

struct ShowRequest {
  std::string control;  // a control name once the run has resolved captions
  std::string given;    // as the user wrote it, printed back
  bool index = false;   // CONTROL.index
};

struct RunOptions {
  std::vector<RunStep> steps;
  std::optional<std::string> profile;
  std::optional<std::string> boreholes;
  std::optional<std::string> in_dxf;
  std::optional<std::string> out_dxf;
  std::optional<std::string> png, svg, pdf;
  render::PlotStyle plot_style = render::PlotStyle::AsDrawn;  // of the PNG, SVG and PDF
  std::optional<std::string> settings;
  std::optional<std::string> support;
  std::vector<ShowRequest> shows;
  int threads = 0;  // --threads: the most threads one piece of work uses; 0 as the machine has
  bool verbose = false;
  bool strict = false;  // --strict: exit 1 when a message box was shown or a step failed
  bool help = false;
  bool controls = false;  // --controls: list the controls instead of running
};

struct ParsedRun {
  std::optional<RunOptions> options;
  std::string error;  // why the arguments are unusable
};

ParsedRun Parse_Run_Arguments(const Args& args);

}  // namespace vever::cli
