// PNG, SVG and PDF files of a drawing at true scale.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "render/render.h"
#include "render/scene.h"

namespace vever::render {
namespace {

// SVG user units per millimetre: fine enough that the page size keeps two decimals.
constexpr double kSvgUnitsPerMm = 100;
constexpr int kPdfDpi = 1200;
// zlib level 1: drawings are mostly blank page, so the file grows little and encoding gets
// several times faster than the default level.
constexpr int kPngQuality = 80;
// A gigabyte of pixels; beyond that the caller asked for something no viewer opens.
constexpr double kMaxPngPixels = 256.0 * 1024 * 1024;

struct Page {
  double min_x, min_y, width_mm, height_mm;
};

Page Page_Of(Scene& scene, const ExportOptions& options) {
  if (options.area && options.area->valid && options.area->max_x > options.area->min_x &&
      options.area->max_y > options.area->min_y) {
    const Extents& a = *options.area;
    return {a.min_x, a.min_y, a.max_x - a.min_x, a.max_y - a.min_y};
  }
  Box box;
  for (const cadhost::Entity& entity : scene.Drawing().model_space) box.Add(scene.Entity_Box(entity));
  Extents e{box.min_x, box.min_y, box.max_x, box.max_y, true};
  if (!box.Valid()) e = Extents{0, 0, 0, 0, true};
  const double margin = std::isfinite(options.margin_mm) ? std::max(options.margin_mm, 0.0) : 0.0;
  Page page{e.min_x - margin, e.min_y - margin, e.max_x - e.min_x + 2 * margin, e.max_y - e.min_y + 2 * margin};
  // A single point or an empty drawing still makes a page.
  page.width_mm = std::max(page.width_mm, 1.0);
  page.height_mm = std::max(page.height_mm, 1.0);
  return page;
}

// Drawing units to device units: `scale` device units per millimetre, y turned downwards.
QTransform Page_Transform(const Page& page, double scale, double offset_x = 0, double offset_y = 0) {
  return QTransform(scale, 0, 0, -scale, offset_x - page.min_x * scale, offset_y + (page.min_y + page.height_mm) * scale);
}

QColor Background(const RenderOptions& options) { return options.dark_background ? QColor(33, 40, 48) : QColor(Qt::white); }

base::Status Open_For_Writing(QSaveFile& file, const std::string& path) {
  if (path.empty()) return base::Status::Failure("no output file named");
  file.setFileName(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) {
    return base::Status::Failure("cannot write " + path + ": " + file.errorString().toStdString());
  }
  return base::Status::Success();
}

base::Status Commit(QSaveFile& file, const std::string& path) {
  if (!file.commit()) return base::Status::Failure("cannot write " + path + ": " + file.errorString().toStdString());
  return base::Status::Success();
}

}  // namespace

bool Ensure_Gui_Application() {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
  if (QCoreApplication::instance()) return false;
  // Exports run without a display: pick the offscreen platform unless one was chosen.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "vever";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing a QGuiApplication down during static destruction can crash.
  new QGuiApplication(argc, argv);
  return true;
}

Extents Entities_Extents(const cadhost::Drawing& drawing, const std::vector<cadhost::Entity>& entities) {
  Extents extents;
  if (!Ensure_Gui_Application()) return extents;
  Scene scene(drawing);
  Box box;
  for (const cadhost::Entity& entity : entities) box.Add(scene.Entity_Box(entity));
  if (box.Valid()) extents = Extents{box.min_x, box.min_y, box.max_x, box.max_y, true};
  return extents;
}

Extents Drawing_Extents(const cadhost::Drawing& drawing) { return Entities_Extents(drawing, drawing.model_space); }

base::Status Export_Png(const cadhost::Drawing& drawing, const std::string& path, const ExportOptions& options) {
  if (!Ensure_Gui_Application()) return base::Status::Failure("no graphical application for rendering");
  Scene scene(drawing);
  const Page page = Page_Of(scene, options);
  int width = options.pixel_width, height = options.pixel_height;
  double scale = 0, offset_x = 0, offset_y = 0;
  if (width > 0 && height > 0) {
    scale = std::min(width / page.width_mm, height / page.height_mm);
    offset_x = (width - page.width_mm * scale) / 2;
    offset_y = (height - page.height_mm * scale) / 2;
  } else {
    const double dpi = std::isfinite(options.dpi) && options.dpi > 0 ? options.dpi : 150;
    const int max_side = std::max(options.max_pixels, 1);
    scale = std::min(dpi / 25.4, max_side / std::max(page.width_mm, page.height_mm));
    width = std::max(1, static_cast<int>(std::ceil(page.width_mm * scale - 1e-6)));
    height = std::max(1, static_cast<int>(std::ceil(page.height_mm * scale - 1e-6)));
  }
  if (static_cast<double>(width) * height > kMaxPngPixels) {
    return base::Status::Failure("a " + std::to_string(width) + " x " + std::to_string(height) +
                                 " image is too large to write");
  }
  QImage image(width, height, QImage::Format_RGB32);  // no alpha channel: a quarter less to encode
  if (image.isNull()) {
    return base::Status::Failure("not enough memory for a " + std::to_string(width) + " x " + std::to_string(height) +
                                 " image");
  }
  image.fill(Background(options.render));
  image.setDotsPerMeterX(static_cast<int>(std::lround(scale * 1000)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(scale * 1000)));
  {
    QPainter painter(&image);
    Render_Scene(scene, drawing.model_space, painter, Page_Transform(page, scale, offset_x, offset_y), options.render);
  }
  QSaveFile file;
  if (base::Status opened = Open_For_Writing(file, path); !opened) return opened;
  if (!image.save(&file, "PNG", kPngQuality)) {
    file.cancelWriting();
    return base::Status::Failure("cannot write " + path + ": PNG encoding failed");
  }
  return Commit(file, path);
}

base::Status Export_Svg(const cadhost::Drawing& drawing, const std::string& path, const ExportOptions& options) {
  if (!Ensure_Gui_Application()) return base::Status::Failure("no graphical application for rendering");
  Scene scene(drawing);
  const Page page = Page_Of(scene, options);
  QSaveFile file;
  if (base::Status opened = Open_For_Writing(file, path); !opened) return opened;
  const QSize size(static_cast<int>(std::ceil(page.width_mm * kSvgUnitsPerMm - 1e-6)),
                   static_cast<int>(std::ceil(page.height_mm * kSvgUnitsPerMm - 1e-6)));
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setResolution(static_cast<int>(std::lround(kSvgUnitsPerMm * 25.4)));
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(QStringLiteral("Vever drawing"));
  RenderOptions render = options.render;
  render.min_line_px = 0;  // vector output: thin lines keep their paper width
  {
    QPainter painter;
    if (!painter.begin(&svg)) {
      file.cancelWriting();
      return base::Status::Failure("cannot write " + path + ": SVG output did not start");
    }
    painter.fillRect(QRect(QPoint(0, 0), size), Background(render));
    Render_Scene(scene, drawing.model_space, painter, Page_Transform(page, kSvgUnitsPerMm), render);
  }
  return Commit(file, path);
}

base::Status Export_Pdf(const cadhost::Drawing& drawing, const std::string& path, const ExportOptions& options) {
  if (!Ensure_Gui_Application()) return base::Status::Failure("no graphical application for rendering");
  Scene scene(drawing);
  const Page page = Page_Of(scene, options);
  QSaveFile file;
  if (base::Status opened = Open_For_Writing(file, path); !opened) return opened;
  QPdfWriter pdf(&file);
  pdf.setCreator(QStringLiteral("Vever"));
  pdf.setResolution(kPdfDpi);
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  // PDF pages come in whole points: round up and centre, so nothing is cut and the scale stays true.
  const QSizeF points(std::ceil(page.width_mm * 72 / 25.4 - 1e-6), std::ceil(page.height_mm * 72 / 25.4 - 1e-6));
  pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
  const double excess_x = (points.width() * 25.4 / 72 - page.width_mm) / 2;
  const double excess_y = (points.height() * 25.4 / 72 - page.height_mm) / 2;
  RenderOptions render = options.render;
  render.min_line_px = 0;
  {
    QPainter painter;
    if (!painter.begin(&pdf)) {
      file.cancelWriting();
      return base::Status::Failure("cannot write " + path + ": PDF output did not start");
    }
    const double scale = kPdfDpi / 25.4;
    if (options.render.dark_background) {
      painter.fillRect(QRectF(0, 0, points.width() * kPdfDpi / 72, points.height() * kPdfDpi / 72), Background(render));
    }
    Render_Scene(scene, drawing.model_space, painter, Page_Transform(page, scale, excess_x * scale, excess_y * scale), render);
  }
  return Commit(file, path);
}

}  // namespace vever::render
