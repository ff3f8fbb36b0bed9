/*
 * Validates numbers and points for the automation objects, and turns polylines and hatch patterns
 * into the form a hatch stores. The checks return nothing on success and throw a Cad_Error naming
 * the value otherwise, so callers run them before they change anything they want kept. The sign
 * checks build on the finite check. The functions share no state, and Restate_Pattern_Lines alone
 * alters its argument.
 */
#include "cadhost/automation/host_checks.h"

#include <algorithm>
#include <cmath>

namespace vever::cadhost {

void Require_Finite(double value, const char* what) {
  if (!std::isfinite(value)) throw Cad_Error(std::string("The ") + what + " is not a finite number");
}

void Require_Positive(double value, const char* what) {
  // Has to come first: NaN <= 0 is false, so NaN would pass the test below.
  Require_Finite(value, what);
  if (value <= 0) throw Cad_Error(std::string("The ") + what + " must be greater than zero");
}

void Require_Not_Negative(double value, const char* what) {
  Require_Finite(value, what);
  if (value < 0) throw Cad_Error(std::string("The ") + what + " cannot be negative");
}

void Require_Point(Point p, const char* what) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    throw Cad_Error(std::string("The ") + what + " has a coordinate that is not a finite number");
  }
}

std::string Loaded_Linetype(const Drawing& drawing, const std::string& name) {
  const auto* linetype = drawing.Find_Linetype(name);
  if (!linetype) throw Cad_Error("The linetype \"" + name + "\" is not loaded in the drawing");
  return linetype->name;
}

namespace {

bool Same_Point(Point a, Point b) {
  // The tolerance grows with the coordinates of a: 1e-9 near the origin, 0.005 at 5,000,000.
  const double tolerance = 1e-9 * std::max({1.0, std::fabs(a.x), std::fabs(a.y)});
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

HatchLoop Loop_Of_Vertices(const VertexList& vertices, bool closed, const std::string& handle) {
  const bool ends_meet = vertices.size() > 2 && Same_Point(vertices.front().p, vertices.back().p);
  if (!closed && !ends_meet) {
    throw Cad_Error("The hatch boundary " + handle + " is not closed: it ends away from where it starts");
  }
  // A square drawn with 5 vertices, the last on the first, gives 4 points; the repeated vertex
  // goes together with its bulge.
  const std::size_t count = ends_meet ? vertices.size() - 1 : vertices.size();
  if (count < 2) throw Cad_Error("The hatch boundary " + handle + " encloses nothing");
  HatchLoop loop;
  bool bulged = false;
  for (std::size_t i = 0; i < count; ++i) {
    loop.points.push_back(vertices[i].p);
    loop.bulges.push_back(vertices[i].bulge);
    bulged = bulged || vertices[i].bulge != 0;
  }
  // An empty list stands for straight sides throughout; otherwise there is one bulge for each
  // point.
  if (!bulged) loop.bulges.clear();
  return loop;
}

}  // namespace

HatchLoop Loop_Of(const Entity& boundary) {
  if (const auto* p = std::get_if<LwPolyline>(&boundary))
    return Loop_Of_Vertices(p->vertices, p->closed, p->props.handle);
  if (const auto* p = std::get_if<Polyline2d>(&boundary))
    return Loop_Of_Vertices(p->vertices, p->closed, p->props.handle);
  throw Cad_Error("The hatch boundary " + Props_Of(boundary).handle + " is not a polyline");
}

void Restate_Pattern_Lines(Hatch& hatch, double new_scale, double new_angle) {
  // The current scale must not be zero. Going from scale 2 to 3 gives 1.5, and a dash of 4 becomes
  // 6.
  const double ratio = new_scale / hatch.pattern_scale;
  const double turn = new_angle - hatch.pattern_angle;
  const double c = std::cos(turn), s = std::sin(turn);
  // Turns about the origin of the drawing, not about the hatch; the angles are in radians.
  auto restate = [&](Point p) { return Point{ratio * (p.x * c - p.y * s), ratio * (p.x * s + p.y * c)}; };
  for (auto& line : hatch.pattern_lines) {
    line.angle += turn;
    line.base = restate(line.base);
    line.offset = restate(line.offset);
    for (double& dash : line.dashes) dash *= ratio;
  }
  hatch.pattern_scale = new_scale;
  hatch.pattern_angle = new_angle;
}

}  // namespace vever::cadhost
