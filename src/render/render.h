#pragma once
// Paints a drawing with QPainter: for the drawing window and for PNG, SVG and PDF export.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "cadhost/model/drawing.h"
#include "render/plot_style.h"

class QPainter;
class QTransform;

namespace vever::render {

class Scene;

struct Extents {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  bool valid = false;
};

// Makes sure a QGuiApplication exists (fonts need one); creates one on the offscreen platform,
// unless another platform was asked for, the first time it is needed. False if only a
// non-graphical application exists.
bool Ensure_Gui_Application();

// Extents of model space, blocks, hatches and texts included.
Extents Drawing_Extents(const cadhost::Drawing& drawing);
// Extents of any list of the drawing's entities (a block's, paper space).
Extents Entities_Extents(const cadhost::Drawing& drawing, const cadhost::EntityList& entities);

struct RenderOptions {
  bool dark_background = false;  // colour 7 white on a dark view, black on a white page
  double min_line_px = 1.0;      // thinnest stroke in device units
  double thin_line_mm = 0.18;    // width of a zero-width line, in drawing units (mm of paper)
  double max_hatch_lines = 1e7;  // per hatch, when the document sets no MaxHatch; also the ceiling
  PlotStyle plot_style = PlotStyle::AsDrawn;
  // Texts painted as filled glyph outlines, each glyph's outline made once per pass: for a vector
  // file that keeps no fonts (SVG), whose engine would otherwise outline every glyph it is given.
  bool text_as_outlines = false;
  // Entities one pass draws, those of block references counted each time they are drawn: ten
  // references ten deep would otherwise be ten billion.
  std::uint64_t max_drawn_entities = 20'000'000;
};

// Keeps text layouts and entity boxes between paints of an unchanged drawing (the drawing
// window's repaints). Call Reset after changing the drawing; another drawing object, or tables
// and entity lists that were reallocated, reset it by themselves.
class RenderCache {
 public:
  RenderCache();
  ~RenderCache();
  RenderCache(const RenderCache&) = delete;
  RenderCache& operator=(const RenderCache&) = delete;
  void Reset();
  Scene& Scene_For(const cadhost::Drawing& drawing);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Draws model space through the painter; `to_device` maps drawing units to device coordinates
// (y up in the drawing, usually down on the device). Entities outside the device are skipped.
// Fails, having drawn part of it, when block references expand it past max_drawn_entities.
base::Status Render_Drawing(const cadhost::Drawing& drawing, QPainter& painter, const QTransform& to_device,
                            const RenderOptions& options = {});
base::Status Render_Drawing(const cadhost::Drawing& drawing, QPainter& painter, const QTransform& to_device,
                            const RenderOptions& options, RenderCache& cache);
Extents Drawing_Extents(const cadhost::Drawing& drawing, RenderCache& cache);
// The same for any list of the drawing's entities (a block's, paper space).
base::Status Render_Entities(const cadhost::Drawing& drawing, const cadhost::EntityList& entities,
                             QPainter& painter, const QTransform& to_device,
                             const RenderOptions& options = {});

struct ExportOptions {
  double dpi = 150;        // PNG resolution at true scale (1 unit = 1 mm)
  int max_pixels = 12000;  // longest PNG side; the resolution drops to fit
  int pixel_width = 0;     // PNG of exactly this size (both > 0): the page fitted and centred
  int pixel_height = 0;
  double margin_mm = 5;         // around the extents; not added to a given area
  std::optional<Extents> area;  // default: the drawing's extents
  RenderOptions render;
};

// Each writes through a temporary file renamed over `path` and reports any failure. A page that is
// not finite or larger than 20 km a side (a value out of range), and a drawing that expands past
// max_drawn_entities, fail before anything is written.
base::Status Export_Png(const cadhost::Drawing& drawing, const std::string& path,
                        const ExportOptions& options = {});
base::Status Export_Svg(const cadhost::Drawing& drawing, const std::string& path,
                        const ExportOptions& options = {});
base::Status Export_Pdf(const cadhost::Drawing& drawing, const std::string& path,
                        const ExportOptions& options = {});

}  // namespace vever::render
