/*
 * Measures what entities draw in two ways: it collects outline points whose box bounds an entity,
 * and it finds the distance from a point to the drawn lines. Both paths turn a bulged segment into
 * a circular arc with the same function, so boxes and picks agree on the curve. Block references
 * are followed by name: boxes go through a hull kept per block, picks carry the point into the
 * block's coordinates and recurse. The two recursions share one stack of open blocks, which stops
 * cycles and is empty again when a public call returns normally. Cached hulls and block pointers
 * rely on the drawing staying unchanged.
 */
#include "cadhost/model/entity_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/text_codec.h"

namespace vever::cadhost {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Chords of arcs in boxes stay within this part of the radius; the axis extremes are exact.
constexpr double kOutlineTolerance = 1e-4;
// Entities looked at for one pick inside block references, however deeply they nest.
constexpr long kPickBudget = 1000000;

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Whether angle lies on the arc that starts at `start` and sweeps `sweep` (signed) radians.
bool Angle_In_Sweep(double angle, double start, double sweep) {
  // fmod keeps the sign of its first argument, so a negative remainder is moved up one turn to
  // land in 0 to 2 pi. With start 3 pi/2, sweep pi and angle 0, the remainder is -3 pi/2, which
  // becomes pi/2; that is within pi, so the angle is on the arc.
  double from_start = std::fmod(sweep >= 0 ? angle - start : start - angle, kTwoPi);
  if (from_start < 0) from_start += kTwoPi;
  return from_start <= std::fabs(sweep);
}

// When p lies in a direction the arc covers, the nearest point is straight along that radius;
// otherwise it is the nearer of the two ends. At the centre both branches give the radius, so the
// angle atan2 picks there does not matter.
double Distance_To_Arc(Point p, const BulgeArc& arc) {
  const double angle = std::atan2(p.y - arc.center.y, p.x - arc.center.x);
  if (Angle_In_Sweep(angle, arc.start, arc.sweep)) return std::fabs(Distance(p, arc.center) - arc.radius);
  const double end = arc.start + arc.sweep;
  const Point a{arc.center.x + arc.radius * std::cos(arc.start),
                arc.center.y + arc.radius * std::sin(arc.start)};
  const Point b{arc.center.x + arc.radius * std::cos(end), arc.center.y + arc.radius * std::sin(end)};
  return std::min(Distance(p, a), Distance(p, b));
}

// The arc's points for a box: chords within the outline tolerance, and the points where it
// reaches furthest along the axes.
void Append_Arc_Outline(const BulgeArc& arc, std::vector<Point>& out) {
  // Written as a negated comparison so that a NaN radius is turned away too. Zero and infinite
  // radii also add no points.
  if (!(arc.radius > 0) || !std::isfinite(arc.radius)) return;
  // The tolerance is a fixed part of the radius, so the number of chords depends on the sweep
  // alone: a full circle takes 223 at any size.
  Append_Arc_Points(arc.center, arc.radius, arc.start, arc.sweep, arc.radius * kOutlineTolerance, out);
  for (int quarter = 0; quarter < 4; ++quarter) {
    // The chord points usually miss the directions 0, pi/2, pi and 3 pi/2, which would leave the
    // box slightly too small. The arc's start needs no normalising, since the sweep test works
    // modulo a full turn.
    const double angle = quarter * std::numbers::pi / 2;
    if (Angle_In_Sweep(angle, arc.start, arc.sweep)) {
      out.push_back(
          {arc.center.x + arc.radius * std::cos(angle), arc.center.y + arc.radius * std::sin(angle)});
    }
  }
}

BulgeArc Arc_Entity_Arc(const Arc& e) {
  // The arc runs counter-clockwise from start to end. From 3 pi/2 to pi/2 the difference is -pi,
  // which becomes a sweep of pi; equal angles give 0, which becomes a full circle.
  double sweep = std::fmod(e.end_angle - e.start_angle, kTwoPi);
  if (sweep <= 0) sweep += kTwoPi;
  return {e.center, e.radius, e.start_angle, sweep};
}

// A negative width counts by its size and a non-finite one as no width, so neither spoils the box.
double Half_Width(double w) { return std::isfinite(w) ? std::fabs(w) / 2 : 0; }

// Straight wide segments add their four corners; arcs their points moved out and in by the
// half width.
void Add_Vertices(const VertexList& vertices, bool closed, std::vector<Point>& out) {
  const size_t n = vertices.size();
  std::vector<Point> arc_points;
  for (size_t i = 0; i < n; ++i) {
    const Vertex v = vertices[i];
    out.push_back(v.p);
    // The last vertex of an open polyline starts no segment, so its bulge and widths are ignored.
    // A closed one wraps round to vertex 0.
    if (!closed && i + 1 == n) break;
    const Point next = vertices[(i + 1) % n].p;
    const double w0 = Half_Width(v.start_width), w1 = Half_Width(v.end_width);
    const auto arc = Arc_Of_Bulge(v.p, next, v.bulge);
    if (!arc) {
      const double dx = next.x - v.p.x, dy = next.y - v.p.y, chord = std::hypot(dx, dy);
      if ((w0 > 0 || w1 > 0) && chord > 0) {
        // The unit normal of the segment; the chord test above keeps the division from zero. From
        // (0,0) to (10,0) with widths 2 and 4 the corners come out at (0,-1), (10,-2), (0,1) and
        // (10,2).
        const double nx = -dy / chord, ny = dx / chord;
        for (double side : {-1.0, 1.0}) {
          out.push_back({v.p.x + side * nx * w0, v.p.y + side * ny * w0});
          out.push_back({next.x + side * nx * w1, next.y + side * ny * w1});
        }
      }
      continue;
    }
    arc_points.clear();
    Append_Arc_Outline(*arc, arc_points);
    for (const Point& p : arc_points) {
      if (w0 == 0 && w1 == 0) {
        out.push_back(p);
        continue;
      }
      // The outward unit direction at p. Division by the radius holds because the outline has no
      // points unless the radius is positive and finite.
      const double ux = (p.x - arc->center.x) / arc->radius, uy = (p.y - arc->center.y) / arc->radius;
      // The width tapers along the arc, as it is drawn.
      double along = std::fmod((std::atan2(uy, ux) - arc->start) * (arc->sweep < 0 ? -1 : 1), kTwoPi);
      if (along < 0) along += kTwoPi;
      const double sweep = std::fabs(arc->sweep);
      // Rounding can put the start point just short of a full turn instead of at 0. Without this
      // step t would be clamped to 1 and the start would get the end width. A point slightly past
      // the end stays as it is and the clamp gives it the end width.
      if (along > sweep && kTwoPi - along < along - sweep) along = 0;  // the start, within rounding
      const double t = std::min(along / sweep, 1.0);
      const double w = w0 + (w1 - w0) * t;
      out.push_back({p.x + ux * w, p.y + uy * w});
      out.push_back({p.x - ux * w, p.y - uy * w});
    }
  }
}

void Add_Loop(const HatchLoop& loop, std::vector<Point>& out) {
  const auto& pts = loop.points;
  for (size_t i = 0; i < pts.size(); ++i) {
    out.push_back(pts[i]);
    // A loop is always closed, and a point without a bulge of its own begins a straight edge.
    const double bulge = i < loop.bulges.size() ? loop.bulges[i] : 0;
    if (const auto arc = Arc_Of_Bulge(pts[i], pts[(i + 1) % pts.size()], bulge))
      Append_Arc_Outline(*arc, out);
  }
}

double Distance_To_Vertices(Point p, const VertexList& vertices, bool closed) {
  if (vertices.empty()) return INFINITY;
  // A single vertex of an open polyline makes no segment, so without this case the distance would
  // stay infinite.
  if (vertices.size() == 1) return Distance(p, vertices[0].p);
  double best = INFINITY;
  const std::size_t segments = closed ? vertices.size() : vertices.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const Vertex v = vertices[i];
    const Vertex w = vertices[(i + 1) % vertices.size()];
    // A wide segment is hit anywhere on its stroke.
    const double half_width = std::max(Half_Width(v.start_width), Half_Width(v.end_width));
    // The larger half width applies along the whole segment, even a tapering one. With widths 2
    // and 4, a point 3 away from the centre line is at distance 1, and one nearer than 2 is at 0.
    best = std::min(best, std::max(0.0, Distance_To_Bulged(p, v.p, w.p, v.bulge) - half_width));
  }
  return best;
}

// Measures to the boundary, so a point inside the loop gets its distance to the nearest edge, not
// 0.
double Distance_To_Loop(Point p, const HatchLoop& loop) {
  const auto& pts = loop.points;
  double best = INFINITY;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const double bulge = i < loop.bulges.size() ? loop.bulges[i] : 0;
    best = std::min(best, Distance_To_Bulged(p, pts[i], pts[(i + 1) % pts.size()], bulge));
  }
  return best;
}

// 0 inside the convex polygon, else the distance to its outline.
double Distance_To_Convex(Point p, const std::vector<Point>& polygon) {
  if (polygon.empty()) return INFINITY;
  bool left_of_all = true, right_of_all = true;
  double best = INFINITY;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    // Positive when p is left of the edge, negative when right, zero on its line. Tracking both
    // sides lets the polygon run in either direction, and a point on the outline counts as inside.
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    left_of_all = left_of_all && cross >= 0;
    right_of_all = right_of_all && cross <= 0;
    best = std::min(best, Distance_To_Segment(p, a, b));
  }
  return left_of_all || right_of_all ? 0 : best;
}

std::optional<Affine> Inverse_Of(const Affine& m) {
  const double det = m.Determinant();
  // A reference with a zero scale factor flattens the plane and cannot be inverted. The negated
  // comparison also catches a NaN determinant.
  if (!(std::fabs(det) > 1e-300) || !std::isfinite(det)) return std::nullopt;
  const double a = m.d / det, b = -m.b / det, c = -m.c / det, d = m.a / det;
  // The translation is undone through the inverted linear part. For scale 2 and shift (10,0) the
  // inverse has scale 0.5 and shift (-5,0), so (10,0) goes back to (0,0).
  return Affine{a, b, c, d, -(a * m.e + c * m.f), -(b * m.e + d * m.f)};
}

// Positive when the path o, a, b turns left, zero when the three points are in line.
double Cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

}  // namespace

std::optional<BulgeArc> Arc_Of_Bulge(Point a, Point b, double bulge) {
  // Nearly every segment is straight: told before the chord is measured.
  if (!std::isfinite(bulge) || std::fabs(bulge) < 1e-9) return std::nullopt;
  const double chord = Distance(a, b);
  // Coinciding ends give the chord no direction, and the normal below would divide by zero.
  if (chord == 0 || !std::isfinite(chord)) return std::nullopt;
  const Point left{-(b.y - a.y) / chord, (b.x - a.x) / chord};
  // Signed distance of the centre from the chord's midpoint, to the left of the chord.
  const double shift = chord * (1 - bulge * bulge) / (4 * bulge);
  // For a (0,0), b (2,0) and bulge 0.5 the shift is 0.75, so the centre is (1,0.75), the radius
  // 1.25 and the sweep about 1.85. At bulge 1 the shift is 0 and the arc a half circle; beyond 1
  // the shift turns negative and the centre crosses to the right of the chord. A negative bulge
  // gives a clockwise sweep.
  const Point center{(a.x + b.x) / 2 + left.x * shift, (a.y + b.y) / 2 + left.y * shift};
  return BulgeArc{center, chord * (1 + bulge * bulge) / (4 * std::fabs(bulge)),
                  std::atan2(a.y - center.y, a.x - center.x), 4 * std::atan(bulge)};
}

int Arc_Steps(double radius, double sweep, double tolerance) {
  const double angle = std::fabs(sweep);
  // Here the tolerance gives no usable step: for a radius below half of it, acos would get an
  // argument under -1. Chords of about half a radian are used instead, at most 8.
  if (!(radius > tolerance) || !(tolerance > 0))
    return std::clamp(static_cast<int>(std::ceil(angle / 0.5)), 1, 8);
  // A chord spanning angle s strays from the arc by radius * (1 - cos(s / 2)); this solves that
  // for the tolerance. Radius 10 with tolerance 0.1 gives a step of about 0.283, hence 23 chords
  // for a full circle.
  const double step = 2 * std::acos(1 - tolerance / radius);
  // For a tiny tolerance on a huge radius the step can round to 0, so the floor prevents a
  // division by zero.
  const double steps = std::ceil(angle / std::max(step, 1e-3));
  // Clamped while still a double, because converting an out-of-range value to int is undefined.
  // The cap of 1024 takes precedence over the tolerance.
  return static_cast<int>(std::clamp(steps, 1.0, 1024.0));
}

void Append_Arc_Points(Point center, double radius, double start, double sweep, double tolerance,
                       std::vector<Point>& out) {
  const int steps = Arc_Steps(radius, sweep, tolerance);
  for (int i = 0; i <= steps; ++i) {
    // Computed from i rather than by adding a step each time, so rounding errors do not build up
    // towards the end.
    const double angle = start + sweep * i / steps;
    out.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
  }
}

void Append_Bulge_Points(Point a, Point b, double bulge, double tolerance, std::vector<Point>& out) {
  const auto arc = Arc_Of_Bulge(a, b, bulge);
  if (arc) {
    const int steps = Arc_Steps(arc->radius, arc->sweep, tolerance);
    // Only the inner points are computed. The caller already has a, and b is appended as given, so
    // consecutive segments meet exactly and without duplicates.
    for (int i = 1; i < steps; ++i) {
      const double angle = arc->start + arc->sweep * i / steps;
      out.push_back(
          {arc->center.x + arc->radius * std::cos(angle), arc->center.y + arc->radius * std::sin(angle)});
    }
  }
  out.push_back(b);
}

double Distance_To_Segment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  if (length2 == 0) return Distance(p, a);
  // The projection of p onto the line, held to the segment. For a (0,0), b (10,0) and p (13,4), t
  // is 1.3 and becomes 1, so the distance is 5, measured to b.
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
  return Distance(p, {a.x + t * dx, a.y + t * dy});
}

double Distance_To_Bulged(Point p, Point a, Point b, double bulge) {
  const auto arc = Arc_Of_Bulge(a, b, bulge);
  return arc ? Distance_To_Arc(p, *arc) : Distance_To_Segment(p, a, b);
}

Affine Insert_Affine(const BlockRef& ref, const BlockDef& block) {
  // The base point must reach the origin first, so that scaling and rotation leave it in place.
  // With base (1,0), scale 2, no rotation and insertion (10,10), the block's point (2,0) lands on
  // (12,10).
  return Affine::Translate(-block.base.x, -block.base.y)
      .Then(Affine::Scaling(ref.x_scale, ref.y_scale))
      .Then(Affine::Rotation(ref.rotation))
      .Then(Affine::Translate(ref.insertion.x, ref.insertion.y));
}

std::vector<Point> Convex_Hull(std::vector<Point> points) {
  // NaN coordinates would break the ordering std::sort requires, so non-finite points go before
  // sorting.
  std::erase_if(points, [](Point p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
  std::sort(points.begin(), points.end(),
            [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  // Fewer than three distinct points come back as they are, so a block holding one line still
  // yields its two ends.
  if (points.size() < 3) return points;
  std::vector<Point> hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {  // lower chain
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    // The loop above drops earlier points that make no left turn, so points along a straight edge
    // do not stay in the hull.
    hull[k++] = points[i];
  }
  // Starting `lower` at k + 1 keeps the upper chain from popping the point where the lower chain
  // ended.
  for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {  // upper chain
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  // The upper chain ends on the first point again; that repeat is cut off.
  hull.resize(k - 1);
  return hull;
}

DrawingGeometry::DrawingGeometry(const Drawing& drawing) : drawing_(drawing) {
  // Names are matched without regard to ASCII case. emplace keeps the first entry, so of two
  // blocks whose names differ only in case the earlier one is found.
  for (const BlockDef& block : drawing.blocks) blocks_.emplace(base::To_Lower_Ascii(block.name), &block);
}

const BlockDef* DrawingGeometry::Find_Block(std::string_view name) const {
  const auto it = blocks_.find(base::To_Lower_Ascii(name));
  return it == blocks_.end() ? nullptr : it->second;
}

// Calls itself through Block_Hull for block references. Entity kinds not handled here add no
// points, nor does a reference to an unknown block.
void DrawingGeometry::Add_Points(const Entity& entity, std::vector<Point>& out) {
  std::visit(
      [&](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, Text>) {
          Point corners[4];
          if (Text_Corners(e, drawing_, corners)) out.insert(out.end(), corners, corners + 4);
        } else if constexpr (std::is_same_v<T, LwPolyline> || std::is_same_v<T, Polyline2d>) {
          Add_Vertices(e.vertices, e.closed, out);
        } else if constexpr (std::is_same_v<T, Hatch>) {
          for (const HatchLoop& loop : e.loops) Add_Loop(loop, out);
        } else if constexpr (std::is_same_v<T, BlockRef>) {
          const BlockDef* block = Find_Block(e.block_name);
          if (!block) return;
          const Affine to_ref = Insert_Affine(e, *block);
          for (const Point& p : Block_Hull(*block)) out.push_back(to_ref.Map(p));
        } else if constexpr (std::is_same_v<T, Line>) {
          out.push_back(e.start);
          out.push_back(e.end);
        } else if constexpr (std::is_same_v<T, Circle>) {
          Append_Arc_Outline({e.center, e.radius, 0, kTwoPi}, out);
        } else if constexpr (std::is_same_v<T, Arc>) {
          Append_Arc_Outline(Arc_Entity_Arc(e), out);
        } else if constexpr (std::is_same_v<T, Solid>) {
          for (const Point& p : e.corners) out.push_back(p);
        } else if constexpr (std::is_same_v<T, PointEntity>) {
          out.push_back(e.location);
        }
      },
      entity);
}

// An affine map takes a convex hull to the hull of the mapped points, so a reference's box is
// the box of its block's hull mapped, at any rotation or scale.
const std::vector<Point>& DrawingGeometry::Block_Hull(const BlockDef& block) {
  static const std::vector<Point> kNone;
  if (const auto it = hulls_.find(&block); it != hulls_.end()) return it->second;
  if (static_cast<int>(open_blocks_.size()) >= kMaxBlockDepth) return kNone;
  // A block already being measured further up the chain is a cycle; it adds nothing, which ends
  // the recursion.
  if (std::find(open_blocks_.begin(), open_blocks_.end(), &block) != open_blocks_.end()) return kNone;
  open_blocks_.push_back(&block);
  // A local list, because the caller's buffer is still being filled while nested blocks are
  // measured.
  std::vector<Point> points;
  for (const Entity& entity : block.entities) Add_Points(entity, points);
  open_blocks_.pop_back();
  // References to elements of an unordered_map survive rehashing, so a hull handed out earlier
  // stays valid while others are added.
  return hulls_[&block] = Convex_Hull(std::move(points));
}

Box DrawingGeometry::Entity_Box(const Entity& entity) {
  // One buffer for every entity measured: a drawing's extents visit each of them.
  std::vector<Point>& points = box_points_;
  points.clear();
  Add_Points(entity, points);
  Box box;
  for (const Point& p : points) box.Add(p);
  return box;
}

Box DrawingGeometry::Entities_Box(const EntityList& entities) {
  Box box;
  for (const Entity& entity : entities) box.Add(Entity_Box(entity));
  return box;
}

std::optional<double> DrawingGeometry::Distance_To(const Entity& entity, Point p) {
  // The budget is set anew for each pick and shared by everything nested below it.
  pick_budget_ = kPickBudget;
  const auto distance = Distance_At(entity, p, 0);
  // Infinity stands for nothing to hit, such as an empty polyline or an unknown block, and reaches
  // the caller as nullopt.
  if (!distance || !std::isfinite(*distance)) return std::nullopt;
  return distance;
}

std::optional<double> DrawingGeometry::Distance_At(const Entity& entity, Point p, int depth) {
  // The depth limit alone does not bound the work: ten references per block, nested six deep,
  // already reach a million entities. Once the budget is spent, further entities are skipped and
  // the best distance found so far stands.
  if (--pick_budget_ < 0) return std::nullopt;
  return std::visit(
      [&](const auto& e) -> std::optional<double> {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, Text>) {
          return Distance_To_Convex(p, Text_Corners(e, drawing_));
        } else if constexpr (std::is_same_v<T, LwPolyline> || std::is_same_v<T, Polyline2d>) {
          return Distance_To_Vertices(p, e.vertices, e.closed);
        } else if constexpr (std::is_same_v<T, Hatch>) {
          double best = INFINITY;
          for (const auto& loop : e.loops) best = std::min(best, Distance_To_Loop(p, loop));
          return best;
        } else if constexpr (std::is_same_v<T, BlockRef>) {
          return Distance_To_Block(e, p, depth);
        } else if constexpr (std::is_same_v<T, Line>) {
          return Distance_To_Segment(p, e.start, e.end);
        } else if constexpr (std::is_same_v<T, Circle>) {
          return std::fabs(Distance(p, e.center) - e.radius);
        } else if constexpr (std::is_same_v<T, Arc>) {
          return Distance_To_Arc(p, Arc_Entity_Arc(e));
        } else if constexpr (std::is_same_v<T, Solid>) {
          // The last two corners are swapped to walk round the outline. Corners stored as (0,0),
          // (1,0), (0,1), (1,1) would otherwise be joined by crossing diagonals.
          const Point outline[4] = {e.corners[0], e.corners[1], e.corners[3], e.corners[2]};
          double best = INFINITY;
          for (int i = 0; i < 4; ++i)
            best = std::min(best, Distance_To_Segment(p, outline[i], outline[(i + 1) % 4]));
          return best;
        } else if constexpr (std::is_same_v<T, PointEntity>) {
          return Distance(p, e.location);
        } else {
          return std::nullopt;
        }
      },
      entity);
}

// The point taken into the block's coordinates; the distance found there scaled back (exactly
// for a uniform scale).
double DrawingGeometry::Distance_To_Block(const BlockRef& ref, Point p, int depth) {
  const BlockDef* block = Find_Block(ref.block_name);
  if (!block || depth >= kMaxBlockDepth) return INFINITY;
  if (std::find(open_blocks_.begin(), open_blocks_.end(), block) != open_blocks_.end()) return INFINITY;
  const Affine to_ref = Insert_Affine(ref, *block);
  const auto to_block = Inverse_Of(to_ref);
  // A reference flattened by a zero scale has no inverse, so it cannot be picked.
  if (!to_block) return INFINITY;
  const Point local = to_block->Map(p);
  // Pushed before the contents are visited, so that a reference back to this block is recognised;
  // the pop below must match it, or later picks would take the block for a cycle.
  open_blocks_.push_back(block);
  double best = INFINITY;
  for (const Entity& entity : block->entities) {
    const auto distance = Distance_At(entity, local, depth + 1);
    if (distance) best = std::min(best, *distance);
  }
  open_blocks_.pop_back();
  // A distance of 3 in a block inserted at scale 2 is 6 in the coordinates of p.
  return best * to_ref.Scale();
}

Box Model_Space_Extents(const Drawing& drawing) {
  // The block table and hulls are built for this call and dropped with the temporary; for several
  // measurements of an unchanged drawing, one kept DrawingGeometry reuses them.
  return DrawingGeometry(drawing).Entities_Box(drawing.model_space);
}

}  // namespace vever::cadhost
