// vever render DRAWING.dxf [--png FILE] [--dpi N] [--svg FILE] [--pdf FILE] [--plot-style STYLE]
#include <cstdio>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "base/status.h"
#include "cadhost/dxf/dxf_reader.h"
#include "cli/subcommands.h"
#include "render/drawing_files.h"

namespace vever::cli {
namespace {

// An empty path means that the output was not asked for. Parse relies on this by refusing empty
// values, and the export loop by skipping empty paths.
struct RenderArgs {
  std::string input;
  std::string png, svg, pdf;
  render::ExportOptions options;
  bool help = false;
};

void Print_Render_Usage(std::FILE* out) {
  std::fprintf(out,
               "Usage: vever render DRAWING.dxf [--png FILE] [--dpi N] [--svg FILE] [--pdf FILE]\n"
               "                    [--plot-style as-drawn|monochrome|print]\n"
               "  Draws the model space of DRAWING.dxf at true scale (1 drawing unit = 1 mm).\n"
               "  --dpi N         PNG resolution (default 150)\n"
               "  --plot-style S  as-drawn (default); monochrome: all black, colour fills light grey;\n"
               "                  print: colours too light for white paper darkened\n");
}

// Prints the reason and then the full usage, both on the error stream, and returns the status for
// the caller to pass on.
int Usage_Error(const std::string& why) {
  std::fprintf(stderr, "vever render: %s\n", why.c_str());
  Print_Render_Usage(stderr);
  return 2;
}

// Fills `parsed`; returns an error text for unusable arguments.
std::optional<std::string> Parse(const Args& args, RenderArgs& parsed) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help ends the parse at once, so nothing after it is looked at and no drawing is needed. An
    // error in an earlier argument is still reported first.
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
      return std::nullopt;
    }
    // The three file options differ only in the field they fill. A null target leaves --dpi and
    // --plot-style, whose values need checking, or an argument that is no option with a value.
    std::string* target = arg == "--png"   ? &parsed.png
                          : arg == "--svg" ? &parsed.svg
                          : arg == "--pdf" ? &parsed.pdf
                                           : nullptr;
    if (target || arg == "--dpi" || arg == "--plot-style") {
      // An empty value is refused as well as a missing one, since an empty path would look like an
      // output that was never requested.
      if (i + 1 >= args.size() || args[i + 1].empty()) return arg + " needs a value";
      const std::string& value = args[++i];
      if (target) {
        *target = value;
        continue;
      }
      if (arg == "--plot-style") {
        const auto style = render::Parse_Plot_Style(value);
        if (!style) return "--plot-style needs as-drawn, monochrome or print, not '" + value + "'";
        parsed.options.render.plot_style = *style;
        continue;
      }
      const std::optional<double> dpi = base::Strict_Number(value);
      // The range test is negated as a whole so that NaN fails it too. Both ends, 1 and 10000, are
      // accepted.
      if (!dpi || !(*dpi >= 1 && *dpi <= 10000))
        return "--dpi needs a number from 1 to 10000, not '" + value + "'";
      parsed.options.dpi = *dpi;
      continue;
    }
    // A lone "-" is not treated as an option and falls through to become the drawing's name.
    if (arg.size() > 1 && arg[0] == '-') return "unknown option " + arg;
    if (!parsed.input.empty()) return "one drawing only ('" + parsed.input + "' and '" + arg + "')";
    parsed.input = arg;
  }
  if (parsed.input.empty()) return "no drawing given";
  if (parsed.png.empty() && parsed.svg.empty() && parsed.pdf.empty())
    return "nothing to write: give --png, --svg or --pdf";
  return std::nullopt;
}

}  // namespace

int Run_Render_Command(const Args& args) {
  RenderArgs parsed;
  // An error text in the optional means failure; nullopt means either complete arguments or help,
  // which is why help is tested next and before the drawing is read.
  if (const auto error = Parse(args, parsed)) return Usage_Error(*error);
  if (parsed.help) {
    Print_Render_Usage(stdout);
    return 0;
  }
  const cadhost::DxfReadResult read = cadhost::Read_Dxf_File(parsed.input);
  if (!read.drawing) {
    std::fprintf(stderr, "vever render: cannot read %s: %s\n", parsed.input.c_str(), read.error.c_str());
    return 2;
  }
  // The pairs point at the strings in parsed, which outlives the loop.
  const std::pair<const std::string*, render::ExportFormat> outputs[] = {
      {&parsed.png, render::ExportFormat::Png},
      {&parsed.svg, render::ExportFormat::Svg},
      {&parsed.pdf, render::ExportFormat::Pdf}};
  int status = 0;
  // A failed export sets the status but does not stop the loop, so with --png and --pdf the PDF is
  // still tried after the PNG fails, and the run ends with 2.
  for (const auto& [path, format] : outputs) {
    if (path->empty()) continue;
    const base::Status written = render::Export_Drawing(*read.drawing, *path, format, parsed.options);
    if (!written) {
      std::fprintf(stderr, "vever render: %s\n", written.message.c_str());
      status = 2;
    }
  }
  return status;
}

}  // namespace vever::cli
