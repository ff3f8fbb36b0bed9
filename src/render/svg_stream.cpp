/*
 * Writes what a QPainter draws as SVG text to a device, without holding the whole document in
 * memory. QPainter reports state through updateState, which notes the wanted group attributes; the
 * draw calls then go through Start_Element, which opens a group for that state if it is new and
 * starts the element in it. Output gathers in a buffer that Pass_On sends on in chunks, and end
 * flushes the rest. Longer paths seen before are found by hash and written as references.
 * SvgStream is the paint device that owns the engine and reports page size and resolution.
 */
#include "render/svg_stream.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QXmlStreamWriter>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vever::render {

namespace {

using Attributes = std::vector<std::pair<QString, QString>>;

// Six significant digits, as Qt's own SVG output writes them; at 100 units a millimetre that is
// a hundredth of a millimetre on an A0 sheet. Page coordinates (1 to 10^6) take the quick way:
// a scaled integer; small and huge values the general one.
void Append_Number(QByteArray& out, double value) {
  // NaN and infinity have no SVG notation, so they are written as 0.
  if (!std::isfinite(value)) value = 0;
  const double magnitude = std::fabs(value);
  if (magnitude >= 1 && magnitude < 1e6) {
    int decimals = 5;
    // The loop takes one decimal off for each whole digit past the first: 1234.5678 leaves 2,
    // scaled becomes 123457 and the text 1234.57.
    for (double limit = 10; magnitude >= limit; limit *= 10) --decimals;
    static constexpr double kScale[] = {1, 10, 100, 1000, 10000, 100000};
    long long scaled = std::llround(magnitude * kScale[decimals]);
    if (scaled >= 1000000) {  // rounded up into the next digit: one decimal fewer
      // For 9.999999 the second rounding gives 100000 with four decimals, which the zero stripping
      // below turns into 10.
      scaled = std::llround(magnitude * kScale[decimals > 0 ? --decimals : 0]);
    }
    while (decimals > 0 && scaled % 10 == 0) {
      scaled /= 10;
      --decimals;
    }
    char text[24];
    char* end = std::to_chars(text, text + sizeof text, scaled).ptr;
    if (value < 0) out.append('-');
    // As magnitude is at least 1, scaled has more digits than there are decimals, so at least one
    // digit stands before the point.
    const int whole = static_cast<int>(end - text) - decimals;
    out.append(text, whole);
    if (decimals > 0) {
      out.append('.');
      out.append(text + whole, decimals);
    }
    return;
  }
  // Rounding residue such as 1e-17 becomes a plain 0, without a sign.
  if (magnitude < 1e-9) {
    out.append('0');
    return;
  }
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr;
  out.append(text, end - text);
}

QString Number(double value) {
  QByteArray text;
  Append_Number(text, value);
  return QString::fromLatin1(text);
}

// A command of 0 writes the bare pair, for points that continue a command already given.
void Append_Point(QByteArray& out, char command, const QPointF& point) {
  if (command) out.append(command);
  Append_Number(out, point.x());
  out.append(',');
  Append_Number(out, point.y());
}

QByteArray Path_Data(const QPainterPath& path) {
  QByteArray d;
  d.reserve(qsizetype{path.elementCount()} * 16);
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    if (i > 0) d.append(' ');
    switch (e.type) {
      case QPainterPath::MoveToElement:
        Append_Point(d, 'M', e);
        break;
      case QPainterPath::LineToElement:
        Append_Point(d, 'L', e);
        break;
      case QPainterPath::CurveToElement:
        Append_Point(d, 'C', e);
        break;
      // A cubic comes as one CurveToElement and two of these, so a C is followed by its three
      // points: C1,2 3,4 5,6.
      case QPainterPath::CurveToDataElement:
        Append_Point(d, 0, e);
        break;
    }
  }
  return d;
}

QString Color_Name(const QColor& color) { return color.name(QColor::HexRgb); }

void Add_Pen(Attributes& a, const QPen& pen) {
  if (pen.style() == Qt::NoPen) {
    a.emplace_back("stroke", "none");
    return;
  }
  a.emplace_back("stroke", Color_Name(pen.color()));
  a.emplace_back("stroke-opacity", Number(pen.color().alphaF()));
  // Qt takes width 0 as a one-pixel line; SVG would draw nothing for it.
  const double width = pen.widthF() == 0 ? 1.0 : pen.widthF();
  a.emplace_back("stroke-width", Number(width));
  if (pen.style() != Qt::SolidLine) {
    // With a width of 0.5 the pattern 4, 2 is written as 2,1.
    QByteArray dashes;
    for (const double dash : pen.dashPattern()) {
      if (!dashes.isEmpty()) dashes.append(',');
      Append_Number(dashes, dash * width);  // Qt's dashes are in pen widths, SVG's in units
    }
    a.emplace_back("stroke-dasharray", QString::fromLatin1(dashes));
    a.emplace_back("stroke-dashoffset", Number(pen.dashOffset() * width));
  }
  a.emplace_back("stroke-linecap", pen.capStyle() == Qt::FlatCap    ? "butt"
                                   : pen.capStyle() == Qt::RoundCap ? "round"
                                                                    : "square");
  if (pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin) {
    a.emplace_back("stroke-linejoin", "miter");
    a.emplace_back("stroke-miterlimit", Number(pen.miterLimit()));
  } else {
    a.emplace_back("stroke-linejoin", pen.joinStyle() == Qt::RoundJoin ? "round" : "bevel");
  }
}

void Add_Brush(Attributes& a, const QBrush& brush) {
  if (brush.style() == Qt::NoBrush) {
    a.emplace_back("fill", "none");
    return;
  }
  a.emplace_back("fill", Color_Name(brush.color()));
  a.emplace_back("fill-opacity", Number(brush.color().alphaF()));
}

void Add_Transform(Attributes& a, const QTransform& m) {
  if (m.isIdentity()) return;
  QByteArray text("matrix(");
  for (const double v : {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()}) {
    // Seven is the length of the opening text, so the comma is left out before the first number.
    if (text.size() > 7) text.append(',');
    Append_Number(text, v);
  }
  text.append(')');
  a.emplace_back("transform", QString::fromLatin1(text));
}

// Folds value into hash in a way that depends on order, so the same numbers in another sequence
// will most likely give another result. Overflow wraps, as unsigned arithmetic defines it.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  return hash * 0xff51afd7ed558ccdULL;
}

// Copies the bits instead of converting the number, which would drop its fraction and make nearby
// coordinates hash alike.
std::uint64_t Bits_Of(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The cosmetic flag takes part because a kept path carries its vector-effect along into the
// references made to it.
std::uint64_t Hash_Path(const QPainterPath& path, bool cosmetic) {
  std::uint64_t hash = Mix(static_cast<std::uint64_t>(path.fillRule()), cosmetic);
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    hash = Mix(Mix(Mix(hash, static_cast<std::uint64_t>(e.type)), Bits_Of(e.x)), Bits_Of(e.y));
  }
  return hash;
}

// QPainter reads these flags to learn what it cannot hand to the engine as it is.
QPaintEngine::PaintEngineFeatures Features() {
  QPaintEngine::PaintEngineFeatures features = QPaintEngine::AllFeatures;
  features &=
      ~(QPaintEngine::PerspectiveTransform | QPaintEngine::ConicalGradientFill | QPaintEngine::PorterDuff);
  return features;
}

}  // namespace

class SvgStreamEngine : public QPaintEngine {
 public:
  SvgStreamEngine(QIODevice& out, const SvgPage& page)
      : QPaintEngine(Features()), out_(out), chunk_device_(&chunk_), page_(page) {
    chunk_device_.open(QIODevice::WriteOnly);
    xml_.setDevice(&chunk_device_);
    xml_.setAutoFormatting(true);
    // An indent of 0 puts elements on lines of their own without leading spaces.
    xml_.setAutoFormattingIndent(0);
  }

  // Not Raster, so Renderer gives pen widths in drawing units instead of using cosmetic pens.
  Type type() const override { return QPaintEngine::User; }

  bool begin(QPaintDevice*) override {
    xml_.writeStartDocument();
    xml_.writeStartElement("svg");
    // Pixels to millimetres by way of inches: 600 pixels at a resolution of 300 make 50.8mm. The
    // viewBox sets the units used inside.
    xml_.writeAttribute("width", Number(page_.size.width() * 25.4 / page_.resolution) + "mm");
    xml_.writeAttribute("height", Number(page_.size.height() * 25.4 / page_.resolution) + "mm");
    const QRectF& box = page_.view_box;
    xml_.writeAttribute("viewBox", Number(box.left()) + ' ' + Number(box.top()) + ' ' + Number(box.width()) +
                                       ' ' + Number(box.height()));
    xml_.writeDefaultNamespace("http://www.w3.org/2000/svg");
    xml_.writeNamespace("http://www.w3.org/1999/xlink", "xlink");
    xml_.writeAttribute("version", "1.2");
    xml_.writeAttribute("baseProfile", "tiny");
    if (!page_.title.isEmpty()) xml_.writeTextElement("title", page_.title);
    // The painter's own defaults, as Qt's SVG output starts.
    xml_.writeStartElement("g");
    for (const auto& [name, value] : Attributes{{"fill", "none"},
                                                {"stroke", "black"},
                                                {"stroke-width", "1"},
                                                {"fill-rule", "evenodd"},
                                                {"stroke-linecap", "square"},
                                                {"stroke-linejoin", "bevel"}}) {
      xml_.writeAttribute(name, value);
    }
    return !xml_.hasError();
  }

  bool end() override {
    if (group_open_) xml_.writeEndElement();
    group_open_ = false;
    xml_.writeEndElement();  // the defaults
    // This closes the svg element too, so the buffer is flushed after it and not before.
    xml_.writeEndDocument();
    Pass_On(0);
    return !xml_.hasError() && !failed_;
  }

  void updateState(const QPaintEngineState& state) override {
    const QPaintEngine::DirtyFlags flags = state.state();
    // The clip is written in current coordinates, so a new transform alone can change its text. It
    // is settled before wanted is built, which takes its id.
    if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled | DirtyTransform)) Update_Clip();
    Attributes wanted;
    Add_Brush(wanted, state.brush());
    Add_Pen(wanted, state.pen());
    Add_Transform(wanted, state.transform());
    if (!clip_id_.isEmpty()) wanted.emplace_back("clip-path", "url(#" + clip_id_ + ")");
    if (state.opacity() < 1) wanted.emplace_back("opacity", Number(state.opacity()));
    cosmetic_ = state.pen().style() != Qt::NoPen && state.pen().isCosmetic();
    // Comparing the finished attributes, not Qt's dirty flags, keeps a state set again to the same
    // values in the open group.
    if (wanted != group_) {
      group_ = std::move(wanted);
      group_dirty_ = true;
    }
  }

  // A path painted before (a text's outline: the same words recur all over a profile) is written
  // again as a reference to the first one, which takes its paint from where it is used.
  void drawPath(const QPainterPath& path) override {
    const bool worth_keeping = path.elementCount() >= kMinKeptElements;
    const std::uint64_t hash = worth_keeping ? Hash_Path(path, cosmetic_) : 0;
    if (worth_keeping) {
      if (const int id = Kept_Id(path, hash); id >= 0) {
        // The reference takes no vector-effect of its own: Kept_Id matches the cosmetic flag, so
        // the first path already has it or lacks it as needed.
        Start_Element("use", false);
        xml_.writeAttribute("xlink:href", "#p" + QString::number(id));
        xml_.writeEndElement();
        return;
      }
    }
    Start_Element("path");
    // Once the store is full, paths are still written out, but without an id, so later ones cannot
    // refer to them.
    if (worth_keeping && kept_types_.size() + static_cast<size_t>(path.elementCount()) <= kMaxKeptElements) {
      const int id = Keep(path, hash);
      xml_.writeAttribute("id", "p" + QString::number(id));
    }
    xml_.writeAttribute("fill-rule", path.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero");
    xml_.writeAttribute("d", QString::fromLatin1(Path_Data(path)));
    xml_.writeEndElement();
  }

  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (count < 1) return;
    // Closed shapes go through drawPath and can be reused there; a polyline stays open.
    if (mode != PolylineMode) {
      QPainterPath path(points[0]);
      for (int i = 1; i < count; ++i) path.lineTo(points[i]);
      path.closeSubpath();
      path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
      drawPath(path);
      return;
    }
    QByteArray text;
    text.reserve(qsizetype{count} * 16);
    for (int i = 0; i < count; ++i) {
      if (i > 0) text.append(' ');
      Append_Point(text, 0, points[i]);
    }
    Start_Element("polyline");
    // The group may carry a brush, and SVG would fill an open polyline with it.
    xml_.writeAttribute("fill", "none");
    xml_.writeAttribute("points", QString::fromLatin1(text));
    xml_.writeEndElement();
  }

  // One path for a batch of lines (hatch lines come in thousands).
  void drawLines(const QLineF* lines, int count) override {
    if (count < 1) return;
    QByteArray d;
    d.reserve(qsizetype{count} * 32);
    for (int i = 0; i < count; ++i) {
      // Two lines become M0,0 L10,0 M0,5 L10,5, with a fresh move between them so that they do not
      // join.
      if (i > 0) d.append(' ');
      Append_Point(d, 'M', lines[i].p1());
      d.append(' ');
      Append_Point(d, 'L', lines[i].p2());
    }
    Start_Element("path");
    xml_.writeAttribute("fill", "none");
    xml_.writeAttribute("d", QString::fromLatin1(d));
    xml_.writeEndElement();
  }

  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      // SVG has no negative widths or heights; a rectangle from (5,0) with width -5 turns into one
      // from (0,0) with width 5.
      const QRectF rect = rects[i].normalized();
      Start_Element("rect");
      xml_.writeAttribute("x", Number(rect.x()));
      xml_.writeAttribute("y", Number(rect.y()));
      xml_.writeAttribute("width", Number(rect.width()));
      xml_.writeAttribute("height", Number(rect.height()));
      xml_.writeEndElement();
    }
  }

  void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
    drawImage(r, pixmap.toImage(), source, Qt::AutoColor);
  }

  void drawImage(const QRectF& r, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags) override {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The source is widened to whole pixels, and preserveAspectRatio below then lets the picture
    // stretch to fill the target rectangle.
    image.copy(source.toAlignedRect()).save(&buffer, "PNG");
    Start_Element("image");
    xml_.writeAttribute("x", Number(r.x()));
    xml_.writeAttribute("y", Number(r.y()));
    xml_.writeAttribute("width", Number(r.width()));
    xml_.writeAttribute("height", Number(r.height()));
    xml_.writeAttribute("preserveAspectRatio", "none");
    xml_.writeAttribute("xlink:href", "data:image/png;base64," + QString::fromLatin1(png.toBase64()));
    xml_.writeEndElement();
  }

 private:
  // Short paths (a colour band's box) gain little from a reference; the paths kept to compare
  // against are bounded, 17 bytes an element.
  static constexpr int kMinKeptElements = 8;
  static constexpr size_t kMaxKeptElements = 1'000'000;

  // One remembered path: a run in the shared stores and the properties that must agree before it
  // may stand in for another.
  struct Kept {
    size_t first;  // in kept_types_, and twice that in kept_xy_
    int count;
    Qt::FillRule fill_rule;
    bool cosmetic;
  };

  // The clip in the painter's present coordinates, written once as a clip path before the group
  // that uses it.
  void Update_Clip() {
    QPainter* p = painter();
    if (!p || !p->hasClipping()) {
      clip_id_.clear();
      return;
    }
    const QByteArray d = Path_Data(p->clipPath());
    if (d.isEmpty()) {
      clip_id_.clear();
      return;
    }
    // The same outline under an id still in use needs no second clip path.
    if (d == clip_data_ && !clip_id_.isEmpty()) return;
    clip_data_ = d;
    clip_id_ = "clip" + QString::number(clip_count_++);
    // The clip path is a sibling of the state groups, so the open one ends first; group_dirty_
    // then makes the next element open a new one.
    Close_Group();
    xml_.writeStartElement("clipPath");
    xml_.writeAttribute("id", clip_id_);
    xml_.writeStartElement("path");
    xml_.writeAttribute("d", QString::fromLatin1(d));
    xml_.writeEndElement();
    xml_.writeEndElement();
    group_dirty_ = true;
  }

  // The writer's output goes to the file in pieces of a few pages: its many small writes would
  // otherwise each go through the device.
  void Pass_On(qsizetype at_least) {
    if (chunk_.size() < at_least || chunk_.isEmpty()) return;
    // A short write is remembered and reported by end; drawing goes on meanwhile.
    if (out_.write(chunk_) != chunk_.size()) failed_ = true;
    chunk_.truncate(0);
    // The device has to return to the start along with the emptied array, or the next write would
    // land at the old position.
    chunk_device_.seek(0);
  }

  void Close_Group() {
    if (group_open_) xml_.writeEndElement();
    group_open_ = false;
  }

  int Kept_Id(const QPainterPath& path, std::uint64_t hash) const {
    // Different paths may share a hash, so candidates are compared element by element.
    const auto [first, last] = kept_ids_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
      if (Is_Kept_Path(kept_[static_cast<size_t>(it->second)], path)) return it->second;
    }
    return -1;
  }

  bool Is_Kept_Path(const Kept& kept, const QPainterPath& path) const {
    if (kept.cosmetic != cosmetic_ || kept.fill_rule != path.fillRule() || kept.count != path.elementCount())
      return false;
    for (int i = 0; i < kept.count; ++i) {
      const QPainterPath::Element& e = path.elementAt(i);
      const size_t at = kept.first + static_cast<size_t>(i);
      // The comparison is exact: a path that is off by the slightest amount is written anew.
      if (kept_types_[at] != e.type || kept_xy_[2 * at] != e.x || kept_xy_[2 * at + 1] != e.y) return false;
    }
    return true;
  }

  // The elements go into one store: a path object for each would cost more than its elements.
  int Keep(const QPainterPath& path, std::uint64_t hash) {
    const int id = static_cast<int>(kept_.size());
    // The store's size before appending is where this path's elements begin. The id is the index
    // in kept_, which Kept_Id relies on.
    kept_.push_back({kept_types_.size(), path.elementCount(), path.fillRule(), cosmetic_});
    for (int i = 0; i < path.elementCount(); ++i) {
      const QPainterPath::Element& e = path.elementAt(i);
      kept_types_.push_back(static_cast<std::uint8_t>(e.type));
      kept_xy_.push_back(e.x);
      kept_xy_.push_back(e.y);
    }
    kept_ids_.emplace(hash, id);
    return id;
  }

  // An element under a group holding the painter's state, opened only when the state changed.
  void Start_Element(const char* name, bool own_stroke = true) {
    // The check comes once per element, so a chunk can run past kChunkBytes by a long element.
    Pass_On(kChunkBytes);
    if (group_dirty_ || !group_open_) {
      Close_Group();
      xml_.writeStartElement("g");
      for (const auto& [attribute, value] : group_) xml_.writeAttribute(attribute, value);
      group_open_ = true;
      group_dirty_ = false;
    }
    xml_.writeStartElement(name);
    if (own_stroke && cosmetic_) xml_.writeAttribute("vector-effect", "non-scaling-stroke");
  }

  static constexpr qsizetype kChunkBytes = qsizetype{64} * 1024;

  QIODevice& out_;
  // Declared ahead of the buffer and writer that use it, so it outlives them on destruction.
  QByteArray chunk_;
  QBuffer chunk_device_;
  QXmlStreamWriter xml_;
  bool failed_ = false;
  SvgPage page_;
  Attributes group_;
  bool group_open_ = false;
  bool group_dirty_ = true;
  bool cosmetic_ = false;
  QString clip_id_;
  QByteArray clip_data_;
  int clip_count_ = 0;
  std::vector<Kept> kept_;
  std::vector<std::uint8_t> kept_types_;
  std::vector<double> kept_xy_;
  std::unordered_multimap<std::uint64_t, int> kept_ids_;
};

// The engine is built from page_, as the parameter has been moved from by then; page_ must
// therefore be initialized first.
SvgStream::SvgStream(QIODevice& out, SvgPage page)
    : page_(std::move(page)), engine_(std::make_unique<SvgStreamEngine>(out, page_)) {}

SvgStream::~SvgStream() = default;

QPaintEngine* SvgStream::paintEngine() const { return engine_.get(); }

int SvgStream::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
      return page_.size.width();
    case PdmHeight:
      return page_.size.height();
    case PdmWidthMM:
      return qRound(page_.size.width() * 25.4 / page_.resolution);
    case PdmHeightMM:
      return qRound(page_.size.height() * 25.4 / page_.resolution);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return page_.resolution;
    case PdmDepth:
      return 32;
    case PdmNumColors:
      return INT_MAX;
    case PdmDevicePixelRatio:
      return 1;
    // The same ratio of 1, in the fixed-point form Qt asks for.
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(devicePixelRatioFScale());
  }
  return 0;
}

}  // namespace vever::render
