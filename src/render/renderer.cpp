// Drawing the entities of a document through a QPainter.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "base/text_codec.h"
#include "render/aci_colors.h"
#include "render/hatch_lines.h"
#include "render/linework.h"
#include "render/plot_style.h"
#include "render/render.h"
#include "render/scene.h"
#include "render/text_layout.h"

namespace vever::render {
namespace {

using namespace cadhost;

// What a block reference hands down to its entities: the colour and linetype for "by block",
// and its layer for entities on layer 0.
struct Inherited {
  // At the top level there is no reference to inherit from, so an entity by block gets colour 7
  // and no linetype.
  int color = 7;
  const Linetype* linetype = nullptr;
  std::string_view layer;
};

// The outcome of Resolve for one entity, with by-layer and by-block already replaced. The layer is
// kept because a block reference passes it on to its contents.
struct Look {
  int color = 7;
  const Linetype* linetype = nullptr;
  std::string_view layer;
  bool visible = true;
  bool area = false;  // a colour fill, which plot styles treat apart from lines and texts
};

// These three limits are in device units. They are divided by a level's scale before use, so at 4
// device units per drawing unit the chord tolerance is 0.0625.
constexpr double kChordTolerancePx = 0.25;
constexpr double kMinDashPeriodPx = 2;
constexpr double kMinHatchSpacingPx = 0.5;

// Draws one list of entities and, through block references, the lists nested in it. Draw_List sets
// up a Level for a list, resolves a Look for an entity and picks the Draw overload by its type;
// Draw for a BlockRef calls Draw_List again with a composed transform. The painter holds the
// current level's transform whenever a Draw begins, so an overload that changes it must put it
// back.
class Renderer {
 public:
  Renderer(Scene& scene, QPainter& painter, const QTransform& to_device, const RenderOptions& options)
      : scene_(scene), painter_(painter), to_device_(to_device), options_(options) {
    // Thin lines get the plot width in device units, but no less than min_line_px: 0.1 mm at 4
    // units per millimetre gives 0.4, which a minimum of 1 raises to 1.
    thin_px_ = std::max(options.thin_line_mm * Scale_Of(to_device), options.min_line_px);
    const QPaintDevice* device = painter.device();
    device_box_.Add(0, 0);
    if (device) device_box_.Add(device->width(), device->height());
    // The clip's bounds come in the painter's logical coordinates, so they go through its world
    // transform before they replace the device box.
    if (painter.hasClipping())
      device_box_ = Box_Of_Rect(painter.worldTransform().mapRect(painter.clipBoundingRect()));
    device_box_.Grow(2);
    cosmetic_ = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    max_hatch_ = std::min(Max_Hatch_Lines(scene.Drawing(), options.max_hatch_lines), options.max_hatch_lines);
  }

  void Draw_List(const EntityList& entities, const QTransform& to_world, const Inherited& inherited) {
    // Qt multiplies row vectors, so the left factor applies first: list to world, then world to
    // device.
    const QTransform to_device = to_world * to_device_;
    bool invertible = false;
    const QTransform from_device = to_device.inverted(&invertible);
    if (!invertible) return;  // a block scaled to nothing
    Level level{to_device, Transformed_Box(device_box_, from_device), Scale_Of(to_device), to_world,
                inherited};
    painter_.setTransform(to_device);
    for (const Entity& entity : entities) {
      Look look = Resolve(Props_Of(entity), inherited);
      // Hidden and out-of-view entities are skipped before Spend and cost no budget. A skipped
      // block reference takes its whole contents with it.
      if (!look.visible || !scene_.Entity_Box(entity).Intersects(level.view)) continue;
      // Once the budget is gone, later calls to Spend fail as well, so the lists around this one
      // stop at their next visible entity.
      if (!scene_.Spend()) return;
      look.area = options_.plot_style != PlotStyle::AsDrawn && Is_Area_Fill(entity);
      std::visit([&](const auto& e) { Draw(e, look, level); }, entity);
    }
  }

 private:
  struct Level {
    QTransform to_device;
    Box view;      // the device in this level's coordinates
    double scale;  // device units per unit here
    QTransform to_world;
    Inherited inherited;
    double Tolerance() const { return kChordTolerancePx / scale; }
  };

  // Settles the layer first, since colour and linetype may depend on it. An entity on layer 0 with
  // colour by layer, inside a reference on layer W, takes W's colour because look.layer is W
  // before Find_Layer is asked.
  Look Resolve(const EntityProps& props, const Inherited& inherited) const {
    Look look;
    look.layer = props.layer;
    if (!inherited.layer.empty() && props.layer == "0") look.layer = inherited.layer;
    const Layer* layer = scene_.Find_Layer(look.layer);
    // A negative colour marks a layer switched off, and its absolute value is still the colour
    // number. A layer missing from the table hides nothing and counts as colour 7.
    if (layer && (layer->color < 0 || layer->Frozen())) look.visible = false;  // switched off or frozen
    const int layer_color = layer ? std::abs(layer->color) : 7;
    look.color = props.color == kColorByLayer   ? layer_color
                 : props.color == kColorByBlock ? inherited.color
                                                : props.color;
    if (base::Equal_Ignoring_Case(props.linetype, "ByLayer")) {
      look.linetype = layer ? scene_.Find_Linetype(layer->linetype) : nullptr;
    } else if (base::Equal_Ignoring_Case(props.linetype, "ByBlock")) {
      look.linetype = inherited.linetype;
    } else {
      look.linetype = scene_.Find_Linetype(props.linetype);
    }
    return look;
  }

  QColor Color_Of(const Look& look) const {
    return Plot_Color(Display_Color(look.color, options_.dark_background), options_.plot_style, look.area);
  }

  // Device-wide pens on a raster are much faster; vector output gets the width in this level's
  // units instead, as the SVG generator would scale a device width by the element's transform.
  QPen Device_Pen(const Look& look, double device_width, Qt::PenCapStyle cap, const Level& level) const {
    // A width of 2 at 4 device units per drawing unit becomes 0.5 here and 2 again once the
    // transform is applied; a cosmetic pen ignores the transform and takes 2 as it is.
    QPen pen(Color_Of(look), cosmetic_ ? device_width : device_width / level.scale, Qt::SolidLine, cap,
             Qt::RoundJoin);
    pen.setCosmetic(cosmetic_);
    return pen;
  }
  QPen Thin_Pen(const Look& look, Qt::PenCapStyle cap, const Level& level) const {
    return Device_Pen(look, thin_px_, cap, level);
  }

  // An empty result means a continuous line. A linetype scale that is zero, negative or not finite
  // counts as 1; with scale 2, elements 5 and -3 become 10 and -6.
  std::vector<double> Dashes_Of(const Look& look, double linetype_scale) const {
    std::vector<double> dashes;
    if (!look.linetype) return dashes;
    const double scale = std::isfinite(linetype_scale) && linetype_scale > 0 ? linetype_scale : 1.0;
    for (double e : look.linetype->elements) dashes.push_back(e * scale);
    return dashes;
  }

  void Paint_Linework(const Linework& work, const Look& look, const Level& level) {
    if (!work.fill.isEmpty()) {
      painter_.setPen(Qt::NoPen);
      painter_.setBrush(Color_Of(look));
      painter_.drawPath(work.fill);
    }
    if (!work.strokes.empty()) {
      painter_.setPen(Thin_Pen(look, Qt::RoundCap, level));
      painter_.setBrush(Qt::NoBrush);
      for (const QPolygonF& stroke : work.strokes) painter_.drawPolyline(stroke);
    }
    Paint_Dots(work.dots.data(), work.dots.size(), look, level);
  }

  // Small squares: a wide pen would send every dot through the stroker.
  void Paint_Dots(const QPointF* dots, size_t count, const Look& look, const Level& level) {
    if (count == 0) return;
    // The side comes to 1.5 thin line widths on the device: with thin_px_ 2 and scale 4, half is
    // 0.375, and the side of 0.75 units shows as 3.
    const double half = thin_px_ * 0.75 / level.scale;
    std::vector<QRectF> squares;
    squares.reserve(count);
    for (size_t i = 0; i < count; ++i)
      squares.emplace_back(dots[i].x() - half, dots[i].y() - half, 2 * half, 2 * half);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(Color_Of(look));
    painter_.drawRects(squares.data(), static_cast<int>(squares.size()));
  }

  void Draw_Path(const std::vector<PathSegment>& segments, bool closed, const Look& look,
                 double linetype_scale, const Level& level) {
    Linework work;
    const DashLimits limits{kMinDashPeriodPx / level.scale, 200000};
    Build_Linework(segments, closed, Dashes_Of(look, linetype_scale), limits, work);
    Paint_Linework(work, look, level);
  }

  void Draw_Vertices(const VertexList& vertices, bool closed, const EntityProps& props, const Look& look,
                     const Level& level) {
    if (vertices.size() < 2) return;
    // Simple means no dashes, no widths and no bulges; one vertex that breaks this sends the whole
    // polyline through Polyline_Segments.
    bool simple = Dashes_Of(look, props.linetype_scale).empty();
    for (const Vertex& v : vertices)
      simple = simple && v.start_width == 0 && v.end_width == 0 && v.bulge == 0;
    if (simple) {  // the common case, drawn without building pieces
      QPolygonF polygon;
      polygon.reserve(static_cast<int>(vertices.size()) + 1);
      for (const Vertex& v : vertices) polygon.append(To_Q(v.p));
      if (closed) polygon.append(polygon.front());
      painter_.setPen(Thin_Pen(look, Qt::RoundCap, level));
      painter_.setBrush(Qt::NoBrush);
      painter_.drawPolyline(polygon);
      return;
    }
    Draw_Path(Polyline_Segments(vertices, closed, level.Tolerance()), closed, look, props.linetype_scale,
              level);
  }

  void Draw(const LwPolyline& p, const Look& look, const Level& level) {
    Draw_Vertices(p.vertices, p.closed, p.props, look, level);
  }
  void Draw(const Polyline2d& p, const Look& look, const Level& level) {
    Draw_Vertices(p.vertices, p.closed, p.props, look, level);
  }

  void Draw(const Line& line, const Look& look, const Level& level) {
    Draw_Path(Thin_Path({To_Q(line.start), To_Q(line.end)}), false, look, line.props.linetype_scale, level);
  }

  void Draw(const Circle& circle, const Look& look, const Level& level) {
    // Written as a negation so that a NaN radius is turned away along with zero and negative ones.
    if (!(circle.radius > 0)) return;
    std::vector<QPointF> points;
    Append_Arc_Points(To_Q(circle.center), circle.radius, 0, 2 * M_PI, level.Tolerance(), points);
    Draw_Path(Thin_Path(std::move(points)), true, look, circle.props.linetype_scale, level);
  }

  void Draw(const Arc& arc, const Look& look, const Level& level) {
    if (!(arc.radius > 0)) return;
    const double end = Unwound_Arc_End(arc.start_angle, arc.end_angle, true);
    std::vector<QPointF> points;
    Append_Arc_Points(To_Q(arc.center), arc.radius, arc.start_angle, end, level.Tolerance(), points);
    Draw_Path(Thin_Path(std::move(points)), false, look, arc.props.linetype_scale, level);
  }

  void Draw(const Solid& solid, const Look& look, const Level&) {
    QPolygonF outline;
    // The corners are stored in zigzag order, so the last two are swapped; taken as 0, 1, 2, 3 the
    // outline of a plain quadrilateral would cross itself.
    outline << To_Q(solid.corners[0]) << To_Q(solid.corners[1]) << To_Q(solid.corners[3])
            << To_Q(solid.corners[2]);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(Color_Of(look));
    painter_.drawPolygon(outline, Qt::WindingFill);
  }

  void Draw(const PointEntity& point, const Look& look, const Level& level) {
    const QPointF at = To_Q(point.location);
    Paint_Dots(&at, 1, look, level);
  }

  void Draw(const UnknownEntity&, const Look&, const Level&) {}

  void Draw(const Hatch& hatch, const Look& look, const Level& level) {
    std::vector<std::vector<QPointF>> loops;
    for (const HatchLoop& loop : hatch.loops) loops.push_back(Flatten_Loop(loop, level.Tolerance()));
    if (hatch.solid || base::Equal_Ignoring_Case(hatch.pattern_name, "SOLID")) {
      QPainterPath area;
      // Odd-even filling leaves a loop inside another as a hole, whichever way the loops run.
      area.setFillRule(Qt::OddEvenFill);
      for (const auto& loop : loops) {
        area.addPolygon(QPolygonF(QList<QPointF>(loop.begin(), loop.end())));
        area.closeSubpath();
      }
      painter_.setPen(Qt::NoPen);
      painter_.setBrush(Color_Of(look));
      painter_.drawPath(area);
      return;
    }
    HatchLimits limits;
    limits.max_lines = max_hatch_;
    limits.min_spacing = kMinHatchSpacingPx / level.scale;
    limits.min_dash_period = kMinDashPeriodPx / level.scale;
    limits.view = level.view;
    HatchOutput out;
    // Flat caps stop hatch lines at their end points; round ones would reach half a line width
    // past the boundary.
    const QPen line_pen = Thin_Pen(look, Qt::FlatCap, level);
    // Empties the buffers it has drawn so that nothing is painted twice. The pen is set anew on
    // each run because Paint_Dots leaves the painter without one.
    out.flush = [&](HatchOutput& o) {
      painter_.setPen(line_pen);
      if (!o.lines.empty()) painter_.drawLines(o.lines.data(), static_cast<int>(o.lines.size()));
      Paint_Dots(o.dots.data(), o.dots.size(), look, level);
      o.lines.clear();
      o.dots.clear();
    };
    Generate_Hatch_Lines(loops, hatch.pattern_lines, limits, out);
  }

  void Draw(const Text& text, const Look& look, const Level& level) {
    if (text.text.empty() || !(text.height > 0) || !std::isfinite(text.height)) return;
    const TextLayout& layout = scene_.Text_Layout(text);
    const QTransform to_device = layout.glyph_to_local * level.to_device;
    painter_.setTransform(to_device);
    painter_.setPen(Color_Of(look));
    const QBrush ink(Color_Of(look));
    for (const QGlyphRun& run : layout.glyphs) {
      // An SVG gets each glyph's outline, made once per export. Elsewhere the toolkit's glyph
      // cache draws, but it sizes a glyph by the area the transform gives it, so a strongly
      // sheared or stretched glyph (an oblique near 90°, a block scaled unevenly) would be drawn
      // into one huge image; its outline is filled instead.
      if (options_.text_as_outlines || !Glyphs_Fit_Cache(run, to_device)) {
        painter_.fillPath(scene_.Run_Outline(run), ink);
      } else {
        painter_.drawGlyphRun(QPointF(0, 0), run);
      }
    }
    // Later entities of this list count on the level's transform.
    painter_.setTransform(level.to_device);
  }

  // Whether a glyph of the run, drawn through the transform, stays a size the glyph cache holds:
  // the transform's largest stretch (bounded by its Frobenius norm) times the font's pixel size.
  static bool Glyphs_Fit_Cache(const QGlyphRun& run, const QTransform& to_device) {
    constexpr double kMaxCachedGlyphPixels = 512;
    // For an even scale s the norm is s times the square root of 2, so the test leans toward
    // outlines: at scale 20 a 16-pixel font gives about 453 and goes through the glyph cache,
    // while a 20-pixel font gives about 566 and is outlined.
    const double stretch = std::sqrt(to_device.m11() * to_device.m11() + to_device.m12() * to_device.m12() +
                                     to_device.m21() * to_device.m21() + to_device.m22() * to_device.m22());
    const double pixels = stretch * run.rawFont().pixelSize();
    return std::isfinite(pixels) && pixels <= kMaxCachedGlyphPixels;
  }

  void Draw(const BlockRef& ref, const Look& look, const Level& level) {
    // An unknown name draws nothing, as does a reference that Enter_Block refuses because it is
    // nested too deep or closes a cycle.
    const BlockDef* block = scene_.Find_Block(ref.block_name);
    if (!block) return;
    if (!scene_.Enter_Block(*block)) return;
    // The reference's own look becomes what its contents inherit, so by block and layer 0 carry
    // through nested references.
    const Inherited inherited{look.color, look.linetype, look.layer};
    // The transform leads from the block's coordinates to this list's, then to the world.
    // Draw_List may return early, but control still reaches Leave_Block, which has to pair with
    // Enter_Block.
    Draw_List(block->entities, Insert_Transform(ref, *block) * level.to_world, inherited);
    scene_.Leave_Block();
    painter_.setTransform(level.to_device);
  }

  Scene& scene_;
  QPainter& painter_;
  QTransform to_device_;
  RenderOptions options_;
  double thin_px_ = 1;
  Box device_box_;
  double max_hatch_ = 1e7;
  bool cosmetic_ = false;
};

}  // namespace

base::Status Render_Scene(Scene& scene, const EntityList& entities, QPainter& painter,
                          const QTransform& to_device, const RenderOptions& options) {
  // Keeps the caller's transform, pen, brush and hints, which the drawing overwrites.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // The scene may have served an earlier pass, whose count would otherwise eat into this one.
  scene.Reset_Budget(options.max_drawn_entities);
  Renderer renderer(scene, painter, to_device, options);
  renderer.Draw_List(entities, QTransform(), Inherited{});
  painter.restore();
  if (scene.Budget_Exhausted())
    return base::Status::Failure(Too_Many_Entities_Message(options.max_drawn_entities));
  return base::Status::Success();
}

base::Status Render_Entities(const Drawing& drawing, const EntityList& entities, QPainter& painter,
                             const QTransform& to_device, const RenderOptions& options) {
  if (!Ensure_Gui_Application()) return base::Status::Failure("no graphical application for rendering");
  Scene scene(drawing);
  return Render_Scene(scene, entities, painter, to_device, options);
}

base::Status Render_Drawing(const Drawing& drawing, QPainter& painter, const QTransform& to_device,
                            const RenderOptions& options) {
  return Render_Entities(drawing, drawing.model_space, painter, to_device, options);
}

}  // namespace vever::render
