/*
 * Binds the drawings of a batch into one PDF, a page for each result that was drawn or skipped as
 * current, in the order of the results. Each DXF is read back, its page size worked out in
 * millimetres, and the drawing painted to scale as vectors. The PDF is built in memory and written
 * to its path only when complete, so a failure on the way leaves an existing book as it was.
 */
#include "batch/book.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTransform>
#include <cmath>
#include <filesystem>

#include "base/atomic_file.h"
#include "cadhost/dxf/dxf_reader.h"
#include "render/render.h"

namespace vever::batch {

namespace {

constexpr int kDpi = 1200;
constexpr double kMarginMm = 5;

// The sheet when the drawing has one, else what was drawn with a margin; millimetres.
render::Extents Page_Of(const cadhost::Drawing& drawing) {
  // Limits without a positive width and height are ignored. A drawing with neither limits nor
  // extents gets a 1 by 1 mm box, 11 by 11 mm with the margin.
  if (drawing.limits && drawing.limits->max.x > drawing.limits->min.x &&
      drawing.limits->max.y > drawing.limits->min.y)
    return {drawing.limits->min.x, drawing.limits->min.y, drawing.limits->max.x, drawing.limits->max.y, true};
  render::Extents e = render::Drawing_Extents(drawing);
  if (!e.valid) e = {0, 0, 1, 1, true};
  return {e.min_x - kMarginMm, e.min_y - kMarginMm, e.max_x + kMarginMm, e.max_y + kMarginMm, true};
}

QPageSize Page_Size(const render::Extents& page) {
  const QSizeF points(std::ceil((page.max_x - page.min_x) * 72 / 25.4),
                      std::ceil((page.max_y - page.min_y) * 72 / 25.4));
  return QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
}

void Draw_Page(const cadhost::Drawing& drawing, const render::Extents& page, QPainter& painter) {
  const double scale = kDpi / 25.4;
  // Drawing y runs up and device y runs down, hence the negative scale. The corner (min_x, max_y)
  // lands on (0, 0), and one millimetre is 1200 / 25.4, about 47.2 device units.
  const QTransform to_device(scale, 0, 0, -scale, -page.min_x * scale, page.max_y * scale);
  render::RenderOptions options;
  options.min_line_px = 0;
  render::Render_Drawing(drawing, painter, to_device, options);
}

}  // namespace

base::Status Write_Book(const BatchSettings& settings, const std::vector<ProfileResult>& results,
                        const std::string& path) {
  if (!render::Ensure_Gui_Application())
    return base::Status::Failure("no graphical application for rendering");
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  int pages = 0;
  {
    QPdfWriter pdf(&buffer);
    pdf.setCreator(QStringLiteral("Vever"));
    pdf.setTitle(QString::fromStdString(std::filesystem::path(path).stem().string()));
    pdf.setResolution(kDpi);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    for (const ProfileResult& result : results) {
      if (result.outcome != Outcome::Drawn && result.outcome != Outcome::Skipped) continue;
      const cadhost::DxfReadResult read =
          cadhost::Read_Dxf_File(Output_Path(settings, result.profile, ".dxf"));
      if (!read.drawing) continue;
      const render::Extents page = Page_Of(*read.drawing);
      // The size must be set before the page begins. The first page begins with the painter, each
      // later one with newPage.
      pdf.setPageSize(Page_Size(page));
      if (pages == 0 ? !painter.begin(&pdf) : !pdf.newPage())
        return base::Status::Failure("cannot write " + path + ": PDF output did not start");
      Draw_Page(*read.drawing, page, painter);
      ++pages;
    }
    if (pages == 0) return base::Status::Failure("no drawing to put in " + path);
  }
  // The size is passed along because PDF data may hold zero bytes.
  return base::Write_File_Atomic(path, std::string_view(buffer.data().constData(), buffer.data().size()));
}

}  // namespace vever::batch
