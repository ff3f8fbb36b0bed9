/*
 * Chooses the rectangle of the drawing that goes on paper, gives the printer a page of that size
 * and paints the drawing on it, one unit to the millimetre. Set_Up_Printer and then Print_Sheet
 * need the same sheet, since the first takes the page size from it and the second the offset.
 * Print_Sheet_To_Pdf runs both on a temporary file and moves it to its final name only on success.
 */
#include "hostgui/print_sheet.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTransform>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace vever::hostgui {

namespace {

bool Has_Area(const cadhost::Limits& limits) {
  const double w = limits.max.x - limits.min.x, h = limits.max.y - limits.min.y;
  return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
}

}  // namespace

render::Extents Sheet_Of(const cadhost::Drawing& drawing, const PaperSize& paper) {
  // Limits that are empty, inverted or not finite count as absent, and the paper size takes over.
  if (drawing.limits && Has_Area(*drawing.limits)) {
    const cadhost::Limits& l = *drawing.limits;
    return {l.min.x, l.min.y, l.max.x, l.max.y, true};
  }
  const render::Extents drawn = render::Drawing_Extents(drawing);
  // With nothing drawn the centre is half the paper, so the sheet's lower left corner lands on 0,
  // 0.
  const double cx = drawn.valid ? (drawn.min_x + drawn.max_x) / 2 : paper.width / 2;
  const double cy = drawn.valid ? (drawn.min_y + drawn.max_y) / 2 : paper.height / 2;
  return {cx - paper.width / 2, cy - paper.height / 2, cx + paper.width / 2, cy + paper.height / 2, true};
}

void Set_Up_Printer(QPrinter& printer, const render::Extents& sheet) {
  const double width = sheet.max_x - sheet.min_x, height = sheet.max_y - sheet.min_y;
  const QPageLayout::Orientation orientation =
      width > height ? QPageLayout::Landscape : QPageLayout::Portrait;
  // Page sizes are given upright; the orientation turns them.
  const QSizeF upright(std::min(width, height), std::max(width, height));
  const QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  // Puts the painter's origin at the corner of the paper, as the transform in Print_Sheet assumes.
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

base::Status Print_Sheet(const cadhost::Drawing& drawing, QPrinter& printer, const render::Extents& sheet,
                         render::PlotStyle plot_style) {
  QPainter painter;
  if (!painter.begin(&printer)) return base::Status::Failure("the printer did not start");
  // Device units per mm; y turned downwards from the sheet's top edge.
  const double scale = printer.resolution() / 25.4;
  // Maps x to (x - min_x) * scale and y to (max_y - y) * scale, so the sheet's top left corner
  // lands on device 0, 0. At 254 dpi the scale is 10, and a point 20 mm below the top edge gets y
  // 200.
  const QTransform to_device(scale, 0, 0, -scale, -sheet.min_x * scale, sheet.max_y * scale);
  render::RenderOptions options;
  options.plot_style = plot_style;
  options.min_line_px = 0;  // printers draw the paper width of thin lines
  base::Status painted = render::Render_Drawing(drawing, painter, to_device, options);
  // end() runs even after a failed render, whose own error is then the one returned.
  if (!painter.end() && painted) return base::Status::Failure("the printer failed to finish the page");
  return painted;
}

base::Status Print_Sheet_To_Pdf(const cadhost::Drawing& drawing, const std::string& path,
                                const render::Extents& sheet, render::PlotStyle plot_style) {
  const std::string part = path + ".part";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setCreator(QStringLiteral("Vever"));
  printer.setOutputFileName(QString::fromStdString(part));
  Set_Up_Printer(printer, sheet);
  base::Status printed = Print_Sheet(drawing, printer, sheet, plot_style);
  std::error_code error;
  if (printed && !std::filesystem::exists(part, error))
    printed = base::Status::Failure("cannot write " + path);
  if (printed) {
    std::filesystem::rename(part, path, error);
    if (error) printed = base::Status::Failure("cannot write " + path + ": " + error.message());
  }
  if (!printed) std::filesystem::remove(part, error);
  return printed;
}

}  // namespace vever::hostgui
