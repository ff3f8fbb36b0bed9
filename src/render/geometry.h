#pragma once
// The renderer's side of the model's geometry (cadhost/model/entity_geometry.h): Qt points and
// rectangles for its boxes, bulge arcs and loops.
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <limits>
#include <vector>

#include "cadhost/model/drawing.h"
#include "cadhost/model/entity_geometry.h"

namespace vever::render {

// The model's box, with Qt points and rectangles.
struct Box : cadhost::Box {
  Box() = default;
  Box(const cadhost::Box& box) : cadhost::Box(box) {}  // NOLINT: the same box
  using cadhost::Box::Add;
  void Add(QPointF p) { Add(p.x(), p.y()); }
  QRectF Rect() const { return QRectF(QPointF(min_x, min_y), QPointF(max_x, max_y)); }
};

// The box of `box` after `transform`: its four corners mapped.
Box Transformed_Box(const Box& box, const QTransform& transform);
Box Box_Of_Rect(const QRectF& rect);

inline QPointF To_Q(const cadhost::Point& p) { return QPointF(p.x, p.y); }
inline cadhost::Point From_Q(QPointF p) { return {p.x(), p.y()}; }
inline QTransform To_Q(const cadhost::Affine& m) { return QTransform(m.a, m.b, m.c, m.d, m.e, m.f); }

// cadhost::Append_Bulge_Points in Qt points: `a` excluded, `b` included, chords within `tolerance`.
void Append_Bulge_Points(QPointF a, QPointF b, double bulge, double tolerance, std::vector<QPointF>& out);

// The end angle of an arc turned forward by whole turns until it lies after `start` (at or after
// it unless `full_turn_when_equal`), in one step however far apart the angles are.
double Unwound_Arc_End(double start, double end, bool full_turn_when_equal);

// Appends the points of a circular arc from `start` to `end` (radians, counter-clockwise).
void Append_Arc_Points(QPointF center, double radius, double start, double end, double tolerance,
                       std::vector<QPointF>& out);

// A hatch loop as a closed polygon (last point not repeated).
std::vector<QPointF> Flatten_Loop(const cadhost::HatchLoop& loop, double tolerance);

// The uniform scale of a transform (square root of the area factor).
double Scale_Of(const QTransform& transform);

}  // namespace vever::render
