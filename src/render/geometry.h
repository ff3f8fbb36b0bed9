#pragma once
// Small geometry helpers of the renderer: boxes, bulge arcs, loops.
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <limits>
#include <vector>

#include "cadhost/model/drawing.h"

namespace vever::render {

// An axis-parallel box that, unlike QRectF::united, keeps points and zero-height lines.
struct Box {
  double min_x = std::numeric_limits<double>::infinity();
  double min_y = std::numeric_limits<double>::infinity();
  double max_x = -std::numeric_limits<double>::infinity();
  double max_y = -std::numeric_limits<double>::infinity();

  bool Valid() const { return min_x <= max_x && min_y <= max_y; }
  void Add(double x, double y);
  void Add(QPointF p) { Add(p.x(), p.y()); }
  void Add(const Box& other);
  void Grow(double by);
  bool Intersects(const Box& other) const;
  QRectF Rect() const { return QRectF(QPointF(min_x, min_y), QPointF(max_x, max_y)); }
};

// The box of `box` after `transform`: its four corners mapped.
Box Transformed_Box(const Box& box, const QTransform& transform);
Box Box_Of_Rect(const QRectF& rect);

inline QPointF To_Q(const cadhost::Point& p) { return QPointF(p.x, p.y); }

// Appends the points of the segment from `a` to `b` with `bulge` (tangent of a quarter of the
// included angle, positive counter-clockwise), `a` excluded and `b` included; the chord error
// stays below `tolerance`.
void Append_Bulge_Points(QPointF a, QPointF b, double bulge, double tolerance, std::vector<QPointF>& out);

// The end angle of an arc turned forward by whole turns until it lies after `start` (at or after
// it unless `full_turn_when_equal`), in one step however far apart the angles are.
double Unwound_Arc_End(double start, double end, bool full_turn_when_equal);

// Appends the points of a circular arc from `start` to `end` (radians, counter-clockwise).
void Append_Arc_Points(QPointF center, double radius, double start, double end, double tolerance,
                       std::vector<QPointF>& out);

// A hatch loop as a closed polygon (last point not repeated).
std::vector<QPointF> Flatten_Loop(const cadhost::HatchLoop& loop, double tolerance);

// The number of chords for an arc of this radius and sweep within `tolerance`.
int Arc_Steps(double radius, double sweep, double tolerance);

// The uniform scale of a transform (square root of the area factor).
double Scale_Of(const QTransform& transform);

}  // namespace vever::render
