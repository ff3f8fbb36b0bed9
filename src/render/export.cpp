// PNG, SVG and PDF files of a drawing at true scale.
#include <sys/mman.h>

#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "base/huge_pages.h"
#include "render/file_device.h"
#include "render/png_writer.h"
#include "render/render.h"
#include "render/scene.h"
#include "render/svg_stream.h"

namespace vever::render {
namespace {

// SVG user units per millimetre: fine enough that the page size keeps two decimals.
constexpr double kSvgUnitsPerMm = 100;
constexpr int kPdfDpi = 1200;
// A gigabyte of pixels; beyond that the caller asked for something no viewer opens.
constexpr double kMaxPngPixels = 256.0 * 1024 * 1024;
// SVG sizes are whole units in an int; a page beyond this (ten kilometres) is no drawing.
constexpr double kMaxSvgUnits = 1e9;

struct Page {
  double min_x, min_y, width_mm, height_mm;
};

// The drawing's sheet, unless it holds none of the drawing: another program's default limits
// somewhere away from what was drawn are no sheet.
std::optional<Page> Sheet_Page(const cadhost::Drawing& drawing, const Box& drawn) {
  if (!drawing.limits) return std::nullopt;
  const cadhost::Limits& sheet = *drawing.limits;
  if (drawn.Valid() && (drawn.max_x < sheet.min.x || drawn.min_x > sheet.max.x || drawn.max_y < sheet.min.y ||
                        drawn.min_y > sheet.max.y)) {
    return std::nullopt;
  }
  return Page{sheet.min.x, sheet.min.y, sheet.max.x - sheet.min.x, sheet.max.y - sheet.min.y};
}

// The page: the area asked for, else the sheet, else the extents with the margin.
Page Page_Area(Scene& scene, const ExportOptions& options) {
  if (options.area && options.area->valid && options.area->max_x > options.area->min_x &&
      options.area->max_y > options.area->min_y) {
    const Extents& a = *options.area;
    return {a.min_x, a.min_y, a.max_x - a.min_x, a.max_y - a.min_y};
  }
  Box box;
  for (const cadhost::Entity& entity : scene.Drawing().model_space) box.Add(scene.Entity_Box(entity));
  if (const std::optional<Page> sheet = Sheet_Page(scene.Drawing(), box)) return *sheet;
  Extents e{box.min_x, box.min_y, box.max_x, box.max_y, true};
  if (!box.Valid()) e = Extents{0, 0, 0, 0, true};
  const double margin = std::isfinite(options.margin_mm) ? std::max(options.margin_mm, 0.0) : 0.0;
  Page page{e.min_x - margin, e.min_y - margin, e.max_x - e.min_x + 2 * margin,
            e.max_y - e.min_y + 2 * margin};
  // A single point or an empty drawing still makes a page.
  page.width_mm = std::max(page.width_mm, 1.0);
  page.height_mm = std::max(page.height_mm, 1.0);
  return page;
}

// Twice the extent the drawing commands accept each way: a page past it holds a value out of
// range, and its size in SVG units would overflow.
constexpr double kMaxPageSideMm = 2e7;
constexpr double kMaxPageCornerMm = 1e9;

// The page, checked before anything is painted or written: finite and of a sane size, and the
// drawing within the entities one pass draws.
base::Status Page_Of(Scene& scene, const ExportOptions& options, Page& page) {
  const std::uint64_t limit = options.render.max_drawn_entities;
  if (scene.Expanded_Count(scene.Drawing().model_space) > limit)
    return base::Status::Failure(Too_Many_Entities_Message(limit));
  page = Page_Area(scene, options);
  const auto sane_side = [](double side) {
    return std::isfinite(side) && side > 0 && side <= kMaxPageSideMm;
  };
  const auto sane_corner = [](double at) { return std::isfinite(at) && std::fabs(at) <= kMaxPageCornerMm; };
  if (sane_side(page.width_mm) && sane_side(page.height_mm) && sane_corner(page.min_x) &&
      sane_corner(page.min_y))
    return base::Status::Success();
  return base::Status::Failure("the page (" + std::to_string(page.width_mm) + " x " +
                               std::to_string(page.height_mm) + " mm at " + std::to_string(page.min_x) +
                               ", " + std::to_string(page.min_y) +
                               ") is not finite or too large: a coordinate of the drawing is out of range");
}

// Drawing units to device units: `scale` device units per millimetre, y turned downwards.
QTransform Page_Transform(const Page& page, double scale, double offset_x = 0, double offset_y = 0) {
  return QTransform(scale, 0, 0, -scale, offset_x - page.min_x * scale,
                    offset_y + (page.min_y + page.height_mm) * scale);
}

QColor Background(const RenderOptions& options) {
  return options.dark_background ? QColor(33, 40, 48) : QColor(Qt::white);
}

// The number as Qt writes it into the page box, left-padded with blanks to `width` characters.
QByteArray Box_Number(double value, int width = 0) {
  return QByteArray::number(value, 'f', 6).rightJustified(width, ' ');
}

// Qt's PDF pages are whole points ("/MediaBox [0 0 2384.000000 1684.000000]"). The drawing is laid
// from the lower-left corner, so cutting the box to the true size trims only blank paper; the new
// numbers take the same room, so no offset in the file moves.
void Trim_Media_Box(FileDevice& pdf, QSizeF whole_points, QSizeF true_points) {
  const QByteArray width = Box_Number(whole_points.width()), height = Box_Number(whole_points.height());
  pdf.Replace_On_The_Way("/MediaBox [0 0 " + width + " " + height + "]",
                         "/MediaBox [0 0 " + Box_Number(true_points.width(), width.size()) + " " +
                             Box_Number(true_points.height(), height.size()) + "]");
}

// The page's pixels in memory of their own, in huge pages where the system gives them: an A1 page
// at 150 dpi is 70 MB, which in small pages is 17,000 page faults (most of a drawing's, each
// taking a page from the kernel's shared lists) and in huge pages 35. No alpha channel: a quarter
// less to encode.
QImage Page_Image(int width, int height) {
  constexpr size_t kHugePage = base::kHugePageBytes;
  const size_t bytes = size_t{4} * static_cast<size_t>(width) * static_cast<size_t>(height);
  if (bytes < kHugePage) return QImage(width, height, QImage::Format_RGB32);
  struct Mapping {
    void* start;
    size_t size;
  };
  auto* mapping = new Mapping{nullptr, bytes + kHugePage};
  mapping->start = ::mmap(nullptr, mapping->size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping->start == MAP_FAILED) {
    delete mapping;
    return QImage(width, height, QImage::Format_RGB32);
  }
  const auto address = reinterpret_cast<std::uintptr_t>(mapping->start);
  auto* pixels = reinterpret_cast<uchar*>((address + kHugePage - 1) & ~(kHugePage - 1));
  base::Prefer_Huge_Pages(pixels, bytes);
  return QImage(
      pixels, width, height, qsizetype{width} * 4, QImage::Format_RGB32,
      [](void* info) {
        auto* m = static_cast<Mapping*>(info);
        ::munmap(m->start, m->size);
        delete m;
      },
      mapping);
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

Extents Entities_Extents(const cadhost::Drawing& drawing, const cadhost::EntityList& entities) {
  Extents extents;
  if (!Ensure_Gui_Application()) return extents;
  Scene scene(drawing);
  Box box;
  for (const cadhost::Entity& entity : entities) box.Add(scene.Entity_Box(entity));
  if (box.Valid()) extents = Extents{box.min_x, box.min_y, box.max_x, box.max_y, true};
  return extents;
}

Extents Drawing_Extents(const cadhost::Drawing& drawing) {
  return Entities_Extents(drawing, drawing.model_space);
}

base::Status Export_Png(const cadhost::Drawing& drawing, const std::string& path,
                        const ExportOptions& options) {
  if (!Ensure_Gui_Application()) return base::Status::Failure("no graphical application for rendering");
  Scene scene(drawing);
  Page page;
  if (base::Status sized = Page_Of(scene, options, page); !sized) return sized;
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
  QImage image = Page_Image(width, height);
  if (image.isNull()) {
    return base::Status::Failure("not enough memory for a " + std::to_string(width) + " x " +
                                 std::to_string(height) + " image");
  }
  image.fill(Background(options.render));
  image.setDotsPerMeterX(static_cast<int>(std::lround(scale * 1000)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(scale * 1000)));
  {
    QPainter painter(&image);
    Render_Scene(scene, drawing.model_space, painter, Page_Transform(page, scale, offset_x, offset_y),
                 options.render);
  }
  base::AtomicFile file(path);
  if (!file.Opened()) return file.Opened();
  FileDevice device(file);
  if (!Write_Png(image, device) && file.Ok()) {
    return base::Status::Failure("cannot write " + path + ": PNG encoding failed");
  }
  return device.Commit();
}

base::Status Export_Svg(const cadhost::Drawing& drawing, const std::string& path,
                        const ExportOptions& options) {
  if (!Ensure_Gui_Application()) return base::Status::Failure("no graphical application for rendering");
  Scene scene(drawing);
  Page page;
  if (base::Status sized = Page_Of(scene, options, page); !sized) return sized;
  if (!(page.width_mm * kSvgUnitsPerMm <= kMaxSvgUnits && page.height_mm * kSvgUnitsPerMm <= kMaxSvgUnits)) {
    return base::Status::Failure("a page of " + std::to_string(page.width_mm) + " x " +
                                 std::to_string(page.height_mm) + " mm is too large to write as SVG");
  }
  base::AtomicFile file(path);
  if (!file.Opened()) return file.Opened();
  FileDevice device(file);
  const QSize size(static_cast<int>(std::ceil(page.width_mm * kSvgUnitsPerMm - 1e-6)),
                   static_cast<int>(std::ceil(page.height_mm * kSvgUnitsPerMm - 1e-6)));
  SvgStream svg(device,
                {size, QRectF(QPoint(0, 0), size), static_cast<int>(std::lround(kSvgUnitsPerMm * 25.4)),
                 QStringLiteral("Vever drawing")});
  RenderOptions render = options.render;
  render.min_line_px = 0;  // vector output: thin lines keep their paper width
  render.text_as_outlines = true;
  {
    QPainter painter;
    if (!painter.begin(&svg)) {
      return base::Status::Failure("cannot write " + path + ": SVG output did not start");
    }
    painter.fillRect(QRect(QPoint(0, 0), size), Background(render));
    Render_Scene(scene, drawing.model_space, painter, Page_Transform(page, kSvgUnitsPerMm), render);
  }
  return device.Commit();
}

base::Status Export_Pdf(const cadhost::Drawing& drawing, const std::string& path,
                        const ExportOptions& options) {
  if (!Ensure_Gui_Application()) return base::Status::Failure("no graphical application for rendering");
  Scene scene(drawing);
  Page page;
  if (base::Status sized = Page_Of(scene, options, page); !sized) return sized;
  base::AtomicFile file(path);
  if (!file.Opened()) return file.Opened();
  FileDevice device(file);
  const QSizeF true_points(page.width_mm * 72 / 25.4, page.height_mm * 72 / 25.4);
  const QSizeF points(std::ceil(true_points.width() - 1e-6), std::ceil(true_points.height() - 1e-6));
  Trim_Media_Box(device, points, true_points);
  {
    QPdfWriter pdf(&device);
    pdf.setCreator(QStringLiteral("Vever"));
    pdf.setResolution(kPdfDpi);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    RenderOptions render = options.render;
    render.min_line_px = 0;
    QPainter painter;
    if (!painter.begin(&pdf)) {
      return base::Status::Failure("cannot write " + path + ": PDF output did not start");
    }
    const double scale = kPdfDpi / 25.4;
    if (options.render.dark_background) {
      painter.fillRect(QRectF(0, 0, points.width() * kPdfDpi / 72, points.height() * kPdfDpi / 72),
                       Background(render));
    }
    // From the lower-left corner of the whole-point page, which is then cut to the true size.
    const double rise = (points.height() - true_points.height()) * kPdfDpi / 72;
    Render_Scene(scene, drawing.model_space, painter, Page_Transform(page, scale, 0, rise), render);
  }
  return device.Commit();
}

}  // namespace vever::render
