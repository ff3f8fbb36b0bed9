#pragma once
// Paints a drawing with QPainter: for the drawing window and for PNG, SVG and PDF export.
#include <optional>
#include <string>

#include "base/status.h"
#include "cadhost/drawing.h"

class QPainter;
class QTransform;

namespace vever::render {

struct Extents {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  bool valid = false;
};

// Extents of model space, blocks and text included.
Extents Drawing_Extents(const cadhost::Drawing& drawing);

struct RenderOptions {
  bool dark_background = false;    // colour 7 white on a dark view, black on a white page
  double min_line_px = 1.0;        // thinnest stroke in device pixels
};

// Draws model space through the painter; `to_device` maps drawing units to device coordinates.
void Render_Drawing(const cadhost::Drawing& drawing, QPainter& painter, const QTransform& to_device,
                    const RenderOptions& options = {});

struct ExportOptions {
  double dpi = 150;                // PNG resolution at true scale (1 unit = 1 mm)
  int max_pixels = 12000;          // longest PNG side
  double margin_mm = 5;
  std::optional<Extents> area;     // default: the drawing's extents
};

base::Status Export_Png(const cadhost::Drawing& drawing, const std::string& path, const ExportOptions& options = {});
base::Status Export_Svg(const cadhost::Drawing& drawing, const std::string& path, const ExportOptions& options = {});
base::Status Export_Pdf(const cadhost::Drawing& drawing, const std::string& path, const ExportOptions& options = {});

}  // namespace vever::render
