#pragma once
// Boxes and affine maps of the drawing plane, shared by the model's geometry and the renderer.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cadhost/model/drawing.h"

namespace vever::cadhost {

// An axis-parallel box that keeps points and zero-height lines; points that are not finite are
// left out.
struct Box {
  double min_x = std::numeric_limits<double>::infinity();
  double min_y = std::numeric_limits<double>::infinity();
  double max_x = -std::numeric_limits<double>::infinity();
  double max_y = -std::numeric_limits<double>::infinity();

  bool Valid() const { return min_x <= max_x && min_y <= max_y; }
  void Add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    min_x = std::min(min_x, x);
    min_y = std::min(min_y, y);
    max_x = std::max(max_x, x);
    max_y = std::max(max_y, y);
  }
  void Add(Point p) { Add(p.x, p.y); }
  void Add(const Box& other) {
    if (!other.Valid()) return;
    Add(other.min_x, other.min_y);
    Add(other.max_x, other.max_y);
  }
  void Grow(double by) {
    if (!Valid()) return;
    min_x -= by;
    min_y -= by;
    max_x += by;
    max_y += by;
  }
  bool Intersects(const Box& other) const {
    return Valid() && other.Valid() && min_x <= other.max_x && other.min_x <= max_x && min_y <= other.max_y &&
           other.min_y <= max_y;
  }
};

// x' = a x + c y + e, y' = b x + d y + f: the convention of QTransform (m11 m12 m21 m22 dx dy).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  Point Map(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // This map, then `then`.
  Affine Then(const Affine& then) const {
    return {then.a * a + then.c * b, then.b * a + then.d * b,          then.a * c + then.c * d,
            then.b * c + then.d * d, then.a * e + then.c * f + then.e, then.b * e + then.d * f + then.f};
  }
  double Determinant() const { return a * d - b * c; }
  // The uniform scale (square root of the area factor).
  double Scale() const { return std::sqrt(std::fabs(Determinant())); }
  bool Is_Identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }

  static Affine Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine Scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
  static Affine Rotation(double radians) {
    const double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
  }
};

}  // namespace vever::cadhost
