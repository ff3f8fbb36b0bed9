#pragma once
// Printing the drawing window's drawing at true scale (1 drawing unit = 1 mm of paper) on its
// sheet: to a printer, into the print preview, or to a PDF file through the same printer path.
// Layers that are off do not print.
#include <string>

#include "base/status.h"
#include "cadhost/model/drawing.h"
#include "render/plot_style.h"
#include "render/render.h"

class QPrinter;

namespace vever::hostgui {

// A sheet size in mm as it lies on the drawing: width along x.
struct PaperSize {
  double width = 841;  // A1 across
  double height = 594;
};

// The sheet printed: the drawing's limits when a sheet frame set them; else `paper`, centred on
// what is drawn (or on the origin of an empty drawing).
render::Extents Sheet_Of(const cadhost::Drawing& drawing, const PaperSize& paper);

// The printer's page is the sheet, without margins; a standard size (A0..A4) is named as such.
void Set_Up_Printer(QPrinter& printer, const render::Extents& sheet);
// Paints the sheet on the printer set up for it.
base::Status Print_Sheet(const cadhost::Drawing& drawing, QPrinter& printer, const render::Extents& sheet,
                         render::PlotStyle plot_style);
// The same into a PDF file, written under another name and renamed over `path` when complete.
base::Status Print_Sheet_To_Pdf(const cadhost::Drawing& drawing, const std::string& path,
                                const render::Extents& sheet, render::PlotStyle plot_style);

}  // namespace vever::hostgui
