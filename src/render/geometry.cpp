/*
 * Carries boxes through transforms and flattens arcs, bulges and hatch loops into Qt points,
 * leaving the curve work to the model's own routines. Angles are in radians.
 */
#include "render/geometry.h"

#include <algorithm>
#include <cmath>

namespace vever::render {

// All four corners are mapped because a rotation can make any of them an extreme: a unit square
// turned by 45 degrees spans about 1.41 each way.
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

// Moves an end that lies behind start forward by whole turns: 3π/2 to π/2 is a sweep of -π, which
// becomes π, so the result is 5π/2. An end already ahead is returned unchanged.
double Unwound_Arc_End(double start, double end, bool full_turn_when_equal) {
  double sweep = end - start;
  const bool behind = full_turn_when_equal ? sweep <= 0 : sweep < 0;
  if (!behind) return end;
  // fmod keeps the sign of the sweep, so one added turn is enough.
  sweep = std::fmod(sweep, 2 * M_PI);
  if (full_turn_when_equal ? sweep <= 0 : sweep < 0) sweep += 2 * M_PI;
  return start + sweep;
}

void Append_Arc_Points(QPointF center, double radius, double start, double end, double tolerance,
                       std::vector<QPointF>& out) {
  std::vector<cadhost::Point> points;
  cadhost::Append_Arc_Points(From_Q(center), radius, start, end - start, tolerance, points);
  for (const cadhost::Point& p : points) out.push_back(To_Q(p));
}

void Append_Bulge_Points(QPointF a, QPointF b, double bulge, double tolerance, std::vector<QPointF>& out) {
  std::vector<cadhost::Point> points;
  cadhost::Append_Bulge_Points(From_Q(a), From_Q(b), bulge, tolerance, points);
  for (const cadhost::Point& p : points) out.push_back(To_Q(p));
}

std::vector<QPointF> Flatten_Loop(const cadhost::HatchLoop& loop, double tolerance) {
  std::vector<QPointF> out;
  const auto& pts = loop.points;
  if (pts.empty()) return out;
  out.push_back(To_Q(pts[0]));
  for (size_t i = 0; i < pts.size(); ++i) {
    const double bulge = i < loop.bulges.size() ? loop.bulges[i] : 0;
    // The modulo joins the last point back to the first.
    Append_Bulge_Points(To_Q(pts[i]), To_Q(pts[(i + 1) % pts.size()]), bulge, tolerance, out);
  }
  out.pop_back();  // the closing point repeats the first
  return out;
}

// The geometric mean of the two axis scales: 2 and 8 give 4, and mirroring does not make it
// negative.
double Scale_Of(const QTransform& transform) {
  return std::sqrt(std::fabs(transform.m11() * transform.m22() - transform.m12() * transform.m21()));
}

}  // namespace vever::render
