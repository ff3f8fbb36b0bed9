/*
 * Flattened path segments become thin strokes, dots and filled outlines. Builder lays the segments
 * end to end on one distance scale, so Dash_Pieces works on the whole path and dashes run on
 * across vertices. Draw_Piece and Draw_Dot map each range back to the segments it touches; Cut
 * takes out the part, which joins the current stroke or, for a wide segment, becomes a band in the
 * fill. Corners are mitred only when the path is drawn undashed.
 */
#include "render/linework.h"

#include <algorithm>
#include <cmath>

#include "render/geometry.h"

namespace vever::render {
namespace {

double Length(QPointF v) { return std::hypot(v.x(), v.y()); }

// The direction from a to b turned 90 degrees counter-clockwise; coinciding points give a zero
// vector rather than a division by zero.
QPointF Unit_Normal(QPointF a, QPointF b) {
  const QPointF d = b - a;
  const double length = Length(d);
  return length > 0 ? QPointF(-d.y() / length, d.x() / length) : QPointF(0, 0);
}

// Shoelace formula: positive when the points run counter-clockwise with y up.
double Signed_Area(const QPolygonF& polygon) {
  double area = 0;
  for (int i = 0, n = polygon.size(); i < n; ++i) {
    const QPointF& p = polygon[i];
    const QPointF& q = polygon[(i + 1) % n];
    area += p.x() * q.y() - q.x() * p.y();
  }
  return area / 2;
}

// Winding fill unites the pieces only when they all turn the same way.
void Add_Ccw_Polygon(QPolygonF polygon, QPainterPath& fill) {
  // Opposite windings would add up to zero where two pieces overlap and leave a hole there.
  if (Signed_Area(polygon) < 0) std::reverse(polygon.begin(), polygon.end());
  fill.addPolygon(polygon);
  fill.closeSubpath();
}

struct Sample {
  QPointF p;
  double s;  // distance along the segment
};

// Lengths are summed over the chords, so an arc counts as long as its flattened form.
std::vector<Sample> Samples_Of(const PathSegment& segment) {
  std::vector<Sample> samples;
  samples.reserve(segment.points.size());
  double s = 0;
  for (size_t i = 0; i < segment.points.size(); ++i) {
    if (i > 0) s += Length(segment.points[i] - segment.points[i - 1]);
    samples.push_back({segment.points[i], s});
  }
  return samples;
}

// The part of a segment between distances `from` and `to` (clamped).
std::vector<Sample> Cut(const std::vector<Sample>& samples, double from, double to) {
  std::vector<Sample> out;
  // Interpolates on the chord that ends at sample i; a chord of no length yields its start instead
  // of 0/0.
  const auto point_at = [&](size_t i, double s) {
    const Sample& a = samples[i - 1];
    const Sample& b = samples[i];
    const double t = b.s > a.s ? (s - a.s) / (b.s - a.s) : 0;
    return Sample{a.p + (b.p - a.p) * t, s};
  };
  for (size_t i = 1; i < samples.size(); ++i) {
    const Sample& a = samples[i - 1];
    const Sample& b = samples[i];
    if (b.s < from || a.s > to) continue;
    // Samples at 0, 5 and 10 cut from 3 to 7 give points at 3, 5 and 7: an interpolated start, the
    // samples between, an interpolated end.
    if (out.empty()) out.push_back(a.s >= from ? a : point_at(i, from));
    if (b.s <= to) {
      out.push_back(b);
    } else {
      out.push_back(point_at(i, to));
      break;
    }
  }
  return out;
}

void Add_Band(const std::vector<Sample>& piece, const PathSegment& segment, double segment_length,
              QPainterPath& fill) {
  if (piece.size() < 2) return;
  QPolygonF left, right;
  for (size_t i = 0; i < piece.size(); ++i) {
    // The normal at an inner point is taken across both neighbours, so the band's edges stay
    // joined round an arc; an end point has just its one chord.
    const QPointF before = piece[i > 0 ? i - 1 : 0].p;
    const QPointF after = piece[i + 1 < piece.size() ? i + 1 : i].p;
    const QPointF normal = Unit_Normal(before, after);
    // The width follows the position in the whole segment, not in the piece, so dashes of a
    // tapered segment keep its taper: widths 2 to 4 over length 10 give 3 at distance 5.
    const double t = segment_length > 0 ? piece[i].s / segment_length : 0;
    const double half = (segment.start_width + (segment.end_width - segment.start_width) * t) / 2;
    left.append(piece[i].p + normal * half);
    // Prepending reverses this side, so left + right runs out along one edge and back along the
    // other as one outline.
    right.prepend(piece[i].p - normal * half);
  }
  Add_Ccw_Polygon(left + right, fill);
}

// CAD programs mitre the outer corner where two straight wide segments of equal width meet.
void Add_Mitre(const PathSegment& a, const PathSegment& b, QPainterPath& fill) {
  if (!a.straight || !b.straight || a.points.size() < 2 || b.points.size() < 2) return;
  const double width = a.end_width;
  // Written as a negation so that a NaN width is turned away too.
  if (!(width > 0) || std::fabs(width - b.start_width) > 1e-9 * std::max(1.0, width)) return;
  const QPointF p0 = a.points.front(), vertex = a.points.back(), p2 = b.points.back();
  const QPointF d1 = vertex - p0, d2 = p2 - vertex;
  const double cross = d1.x() * d2.y() - d1.y() * d2.x();
  // The cross product is both lengths times the sine of the turn, so the test is relative to size.
  // Nearly parallel edges have no usable meeting point.
  if (std::fabs(cross) < 1e-12 * Length(d1) * Length(d2)) return;
  const double side = cross > 0 ? -1 : 1;  // the outer side is opposite to the turn
  const QPointF n1 = Unit_Normal(p0, vertex) * (side * width / 2);
  const QPointF n2 = Unit_Normal(vertex, p2) * (side * width / 2);
  const QPointF e1 = vertex + n1, s2 = vertex + n2;
  // Meet the two offset edges; a very sharp corner is bevelled instead.
  const double denominator = d1.x() * d2.y() - d1.y() * d2.x();
  const QPointF diff = s2 - e1;
  // Solves e1 + d1 * t = s2 + d2 * u for t. For (0,0), (10,0), (10,10) and width 2, e1 is (10,-1),
  // s2 is (11,0), t is 0.1 and the tip is (11,-1).
  const double t = (diff.x() * d2.y() - diff.y() * d2.x()) / denominator;
  const QPointF tip = e1 + d1 * t;
  QPolygonF wedge;
  // The tip lies width / 2 / sin(angle / 2) from the vertex, so corners sharper than about 29
  // degrees are bevelled.
  if (Length(tip - vertex) <= 2 * width) {
    wedge << vertex << e1 << tip << s2;
  } else {
    wedge << vertex << e1 << s2;
  }
  Add_Ccw_Polygon(wedge, fill);
}

bool Is_Wide(const PathSegment& segment) { return segment.start_width > 0 || segment.end_width > 0; }

// Keeps references to the segments and the output, so both must outlive it. `offsets_` holds the
// distance along the path at which each segment starts.
class Builder {
 public:
  Builder(const std::vector<PathSegment>& segments, Linework& out) : segments_(segments), out_(out) {
    double total = 0;
    for (const PathSegment& segment : segments) {
      samples_.push_back(Samples_Of(segment));
      offsets_.push_back(total);
      total += samples_.back().empty() ? 0 : samples_.back().back().s;
    }
    total_ = total;
  }
  double Total() const { return total_; }

  void Draw_Piece(double from, double to) {
    QPolygonF stroke;
    for (size_t i = 0; i < segments_.size(); ++i) {
      const double length = samples_[i].empty() ? 0 : samples_[i].back().s;
      const double a = offsets_[i], b = a + length;
      if (b < from || a > to || samples_[i].size() < 2) continue;
      // Cut works in the segment's own distances: with segments starting at 0 and 10, a piece from
      // 8 to 14 asks for 8 to 14 of the first and -2 to 4 of the second, and Cut clamps both.
      const std::vector<Sample> piece = Cut(samples_[i], from - a, to - a);
      if (Is_Wide(segments_[i])) {
        // Ends the thin stroke here, or it would run straight across the wide segment to the next
        // thin one.
        Flush(stroke);
        Add_Band(piece, segments_[i], length, out_.fill);
        continue;
      }
      for (const Sample& sample : piece) {
        // Neighbouring segments share their vertex, which should enter the stroke once.
        if (stroke.isEmpty() || stroke.back() != sample.p) stroke.append(sample.p);
      }
    }
    Flush(stroke);
  }

  // Stops at the first segment that contains the distance, so a dot on a shared vertex is not
  // drawn twice. A wide segment gets no dot.
  void Draw_Dot(double at) {
    for (size_t i = 0; i < segments_.size(); ++i) {
      const double length = samples_[i].empty() ? 0 : samples_[i].back().s;
      if (at < offsets_[i] || at > offsets_[i] + length || samples_[i].size() < 2) continue;
      if (!Is_Wide(segments_[i]))
        out_.dots.push_back(Cut(samples_[i], at - offsets_[i], at - offsets_[i]).front().p);
      return;
    }
  }

 private:
  void Flush(QPolygonF& stroke) {
    if (stroke.size() >= 2) out_.strokes.push_back(stroke);
    stroke.clear();
  }

  const std::vector<PathSegment>& segments_;
  Linework& out_;
  std::vector<std::vector<Sample>> samples_;
  std::vector<double> offsets_;
  double total_ = 0;
};

}  // namespace

std::vector<PathSegment> Polyline_Segments(const cadhost::VertexList& vertices, bool closed,
                                           double tolerance) {
  std::vector<PathSegment> segments;
  const size_t n = vertices.size();
  // The check for n > 0 keeps the unsigned n - 1 from wrapping on an empty list.
  const size_t count = closed ? n : (n > 0 ? n - 1 : 0);
  segments.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const cadhost::Vertex v = vertices[i];
    const cadhost::Vertex next = vertices[(i + 1) % n];
    PathSegment segment;
    segment.start_width = std::isfinite(v.start_width) ? std::fabs(v.start_width) : 0;
    segment.end_width = std::isfinite(v.end_width) ? std::fabs(v.end_width) : 0;
    segment.straight = std::fabs(v.bulge) < 1e-9 || !std::isfinite(v.bulge);
    // Append_Bulge_Points leaves out its first point, so the start is added here.
    segment.points.push_back(To_Q(v.p));
    Append_Bulge_Points(To_Q(v.p), To_Q(next.p), segment.straight ? 0 : v.bulge, tolerance, segment.points);
    segments.push_back(std::move(segment));
  }
  return segments;
}

std::vector<PathSegment> Thin_Path(std::vector<QPointF> points) {
  PathSegment segment;
  segment.points = std::move(points);
  // Add_Mitre reads this flag, but a path of zero width gets no mitre in any case.
  segment.straight = segment.points.size() <= 2;
  return {std::move(segment)};
}

void Build_Linework(const std::vector<PathSegment>& segments, bool closed, const std::vector<double>& dashes,
                    const DashLimits& limits, Linework& out) {
  // Bands and mitre wedges overlap; the odd-even rule would punch holes where they do.
  out.fill.setFillRule(Qt::WindingFill);
  Builder builder(segments, out);
  std::vector<DashPiece> pieces;
  // A false result means there are no dashes to apply, and the path is drawn whole.
  if (!Dash_Pieces(dashes, 0, 0, builder.Total(), limits, pieces)) {
    builder.Draw_Piece(0, builder.Total());
    for (size_t i = 0; i + 1 < segments.size(); ++i) Add_Mitre(segments[i], segments[i + 1], out.fill);
    if (closed && segments.size() > 1) Add_Mitre(segments.back(), segments.front(), out.fill);
    return;
  }
  for (const DashPiece& piece : pieces) {
    if (piece.to > piece.from) {
      builder.Draw_Piece(piece.from, piece.to);
    } else {
      builder.Draw_Dot(piece.from);
    }
  }
}

}  // namespace vever::render
