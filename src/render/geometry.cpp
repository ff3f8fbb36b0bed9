#include "render/geometry.h"

#include <algorithm>
#include <cmath>

namespace vever::render {

void Box::Add(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  min_x = std::min(min_x, x);
  min_y = std::min(min_y, y);
  max_x = std::max(max_x, x);
  max_y = std::max(max_y, y);
}

void Box::Add(const Box& other) {
  if (!other.Valid()) return;
  Add(other.min_x, other.min_y);
  Add(other.max_x, other.max_y);
}

void Box::Grow(double by) {
  if (!Valid()) return;
  min_x -= by;
  min_y -= by;
  max_x += by;
  max_y += by;
}

bool Box::Intersects(const Box& other) const {
  return Valid() && other.Valid() && min_x <= other.max_x && other.min_x <= max_x && min_y <= other.max_y &&
         other.min_y <= max_y;
}

Box Transformed_Box(const Box& box, const QTransform& transform) {
  Box out;
  if (!box.Valid()) return out;
  out.Add(transform.map(QPointF(box.min_x, box.min_y)));
  out.Add(transform.map(QPointF(box.max_x, box.min_y)));
  out.Add(transform.map(QPointF(box.min_x, box.max_y)));
  out.Add(transform.map(QPointF(box.max_x, box.max_y)));
  return out;
}

Box Box_Of_Rect(const QRectF& rect) {
  Box out;
  out.Add(rect.topLeft());
  out.Add(rect.bottomRight());
  return out;
}

int Arc_Steps(double radius, double sweep, double tolerance) {
  const double angle = std::fabs(sweep);
  if (!(radius > tolerance) || !(tolerance > 0)) return std::clamp(static_cast<int>(std::ceil(angle / 0.5)), 1, 8);
  const double step = 2 * std::acos(1 - tolerance / radius);
  const double steps = std::ceil(angle / std::max(step, 1e-3));
  return static_cast<int>(std::clamp(steps, 1.0, 1024.0));
}

double Unwound_Arc_End(double start, double end, bool full_turn_when_equal) {
  double sweep = end - start;
  const bool behind = full_turn_when_equal ? sweep <= 0 : sweep < 0;
  if (!behind) return end;
  sweep = std::fmod(sweep, 2 * M_PI);
  if (full_turn_when_equal ? sweep <= 0 : sweep < 0) sweep += 2 * M_PI;
  return start + sweep;
}

void Append_Arc_Points(QPointF center, double radius, double start, double end, double tolerance,
                       std::vector<QPointF>& out) {
  const double sweep = end - start;
  const int steps = Arc_Steps(radius, sweep, tolerance);
  for (int i = 0; i <= steps; ++i) {
    const double a = start + sweep * i / steps;
    out.emplace_back(center.x() + radius * std::cos(a), center.y() + radius * std::sin(a));
  }
}

void Append_Bulge_Points(QPointF a, QPointF b, double bulge, double tolerance, std::vector<QPointF>& out) {
  const QPointF chord = b - a;
  const double length = std::hypot(chord.x(), chord.y());
  if (std::fabs(bulge) < 1e-9 || length == 0 || !std::isfinite(bulge)) {
    out.push_back(b);
    return;
  }
  const double sweep = 4 * std::atan(bulge);
  const double radius = length * (1 + bulge * bulge) / (4 * std::fabs(bulge));
  // Signed distance of the centre from the chord's midpoint, to the left of the chord.
  const double to_center = length * (1 - bulge * bulge) / (4 * bulge);
  const QPointF left(-chord.y() / length, chord.x() / length);
  const QPointF center = (a + b) / 2 + left * to_center;
  const double start = std::atan2(a.y() - center.y(), a.x() - center.x());
  const int steps = Arc_Steps(radius, sweep, tolerance);
  for (int i = 1; i < steps; ++i) {
    const double angle = start + sweep * i / steps;
    out.emplace_back(center.x() + radius * std::cos(angle), center.y() + radius * std::sin(angle));
  }
  out.push_back(b);
}

std::vector<QPointF> Flatten_Loop(const cadhost::HatchLoop& loop, double tolerance) {
  std::vector<QPointF> out;
  const auto& pts = loop.points;
  if (pts.empty()) return out;
  out.push_back(To_Q(pts[0]));
  for (size_t i = 0; i < pts.size(); ++i) {
    const double bulge = i < loop.bulges.size() ? loop.bulges[i] : 0;
    Append_Bulge_Points(To_Q(pts[i]), To_Q(pts[(i + 1) % pts.size()]), bulge, tolerance, out);
  }
  out.pop_back();  // the closing point repeats the first
  return out;
}

double Scale_Of(const QTransform& transform) {
  return std::sqrt(std::fabs(transform.m11() * transform.m22() - transform.m12() * transform.m21()));
}

}  // namespace vever::render
