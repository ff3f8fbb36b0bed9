#include "cadhost/automation/pick_source.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vever::cadhost {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

double Distance_To_Segment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  if (length2 == 0) return Distance(p, a);
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
  return Distance(p, {a.x + t * dx, a.y + t * dy});
}

// Whether angle lies on the arc that starts at `start` and sweeps `sweep` (signed) radians.
bool Angle_In_Sweep(double angle, double start, double sweep) {
  double from_start = std::fmod(sweep >= 0 ? angle - start : start - angle, kTwoPi);
  if (from_start < 0) from_start += kTwoPi;
  return from_start <= std::fabs(sweep);
}

double Distance_To_Arc(Point p, Point center, double radius, double start, double sweep) {
  const double angle = std::atan2(p.y - center.y, p.x - center.x);
  if (Angle_In_Sweep(angle, start, sweep)) return std::fabs(Distance(p, center) - radius);
  const Point a{center.x + radius * std::cos(start), center.y + radius * std::sin(start)};
  const Point b{center.x + radius * std::cos(start + sweep), center.y + radius * std::sin(start + sweep)};
  return std::min(Distance(p, a), Distance(p, b));
}

// A polyline segment from a to b; a non-zero bulge makes it an arc (bulge = tan(sweep / 4)).
double Distance_To_Bulged(Point p, Point a, Point b, double bulge) {
  const double chord = Distance(a, b);
  if (std::fabs(bulge) < 1e-12 || chord == 0) return Distance_To_Segment(p, a, b);
  const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  const Point left{-(b.y - a.y) / chord, (b.x - a.x) / chord};
  const double shift = chord * (1 - bulge * bulge) / (4 * bulge);
  const Point center{mid.x + left.x * shift, mid.y + left.y * shift};
  const double sweep = 4 * std::atan(bulge);
  const double start = std::atan2(a.y - center.y, a.x - center.x);
  return Distance_To_Arc(p, center, Distance(a, center), start, sweep);
}

double Distance_To_Vertices(Point p, const std::vector<Vertex>& vertices, bool closed) {
  if (vertices.empty()) return INFINITY;
  if (vertices.size() == 1) return Distance(p, vertices[0].p);
  double best = INFINITY;
  const std::size_t segments = closed ? vertices.size() : vertices.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const Vertex& v = vertices[i];
    const Vertex& w = vertices[(i + 1) % vertices.size()];
    // A wide segment is hit anywhere on its stroke.
    const double half_width = std::max(v.start_width, v.end_width) / 2;
    best = std::min(best, std::max(0.0, Distance_To_Bulged(p, v.p, w.p, v.bulge) - half_width));
  }
  return best;
}

double Distance_To_Loop(Point p, const HatchLoop& loop) {
  const auto& pts = loop.points;
  if (pts.empty()) return INFINITY;
  double best = INFINITY;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const double bulge = i < loop.bulges.size() ? loop.bulges[i] : 0;
    best = std::min(best, Distance_To_Bulged(p, pts[i], pts[(i + 1) % pts.size()], bulge));
  }
  return best;
}

struct DistanceTo {
  Point p;
  std::optional<double> operator()(const LwPolyline& e) const { return Distance_To_Vertices(p, e.vertices, e.closed); }
  std::optional<double> operator()(const Polyline2d& e) const { return Distance_To_Vertices(p, e.vertices, e.closed); }
  std::optional<double> operator()(const Line& e) const { return Distance_To_Segment(p, e.start, e.end); }
  std::optional<double> operator()(const Circle& e) const { return std::fabs(Distance(p, e.center) - e.radius); }
  std::optional<double> operator()(const Arc& e) const {
    double sweep = std::fmod(e.end_angle - e.start_angle, kTwoPi);
    if (sweep <= 0) sweep += kTwoPi;
    return Distance_To_Arc(p, e.center, e.radius, e.start_angle, sweep);
  }
  std::optional<double> operator()(const Text& e) const {
    const bool aligned = e.halign != HAlign::Left || e.valign != VAlign::Baseline;
    const double d = Distance(p, e.insertion);
    return aligned ? std::min(d, Distance(p, e.alignment_point)) : d;
  }
  std::optional<double> operator()(const BlockRef& e) const { return Distance(p, e.insertion); }
  std::optional<double> operator()(const Hatch& e) const {
    double best = INFINITY;
    for (const auto& loop : e.loops) best = std::min(best, Distance_To_Loop(p, loop));
    return best;
  }
  std::optional<double> operator()(const Solid& e) const {
    const Point outline[4] = {e.corners[0], e.corners[1], e.corners[3], e.corners[2]};
    double best = INFINITY;
    for (int i = 0; i < 4; ++i) best = std::min(best, Distance_To_Segment(p, outline[i], outline[(i + 1) % 4]));
    return best;
  }
  std::optional<double> operator()(const PointEntity& e) const { return Distance(p, e.location); }
  std::optional<double> operator()(const UnknownEntity&) const { return std::nullopt; }
};

}  // namespace

std::optional<double> Distance_To_Entity(const Entity& entity, Point point) {
  const auto distance = std::visit(DistanceTo{point}, entity);
  if (!distance || !std::isfinite(*distance)) return std::nullopt;
  return distance;
}

std::optional<std::string> Find_Nearest_Entity(const Drawing& drawing, Point point, double tolerance) {
  const Entity* nearest = nullptr;
  double best = tolerance;
  for (const auto& entity : drawing.model_space) {
    const auto distance = Distance_To_Entity(entity, point);
    // "<=" lets the later of two equally near entities win: it is drawn on top.
    if (distance && *distance <= best) {
      best = *distance;
      nearest = &entity;
    }
  }
  if (!nearest) return std::nullopt;
  return Props_Of(*nearest).handle;
}

std::optional<std::optional<Point>> ScriptedPickSource::Next() {
  if (queue_.empty()) return std::nullopt;
  auto next = queue_.front();
  queue_.pop_front();
  return next;
}

std::optional<Point> ScriptedPickSource::Pick_Point(const std::string& prompt) {
  prompts.push_back(prompt);
  const auto next = Next();
  if (!next) return std::nullopt;
  return *next;
}

std::optional<EntityPick> ScriptedPickSource::Pick_Entity(const std::string& prompt, const Drawing& drawing) {
  prompts.push_back(prompt);
  const auto next = Next();
  if (!next || !*next) return std::nullopt;
  const Point at = **next;
  return EntityPick{Find_Nearest_Entity(drawing, at, kEntityTolerance).value_or(""), at};
}

}  // namespace vever::cadhost
