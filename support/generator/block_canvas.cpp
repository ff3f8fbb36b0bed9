/*
 * Draws the basic shapes of a block into the model space of a new drawing. Straight shapes go
 * through Polyline, round ones through Add_Round_Polyline, and the filled shapes use such an
 * outline as the boundary of a solid hatch. The constructor sets up the document, its model space
 * and the text style first, and the drawing methods rely on these.
 */
#include "block_canvas.h"

#include <cmath>
#include <numbers>

namespace vever::support {

namespace {

std::vector<double> Flatten(const std::vector<Point>& points) {
  std::vector<double> xy;
  xy.reserve(points.size() * 2);
  for (const Point& p : points) {
    xy.push_back(p.x);
    xy.push_back(p.y);
  }
  return xy;
}

// A circle as a closed polyline of four quarter arcs, which every CAD program draws as a true
// circle and accepts as a hatch boundary.
cadhost::PolylineObject Add_Round_Polyline(cadhost::ModelSpaceObject& space, Point centre, double radius) {
  auto circle = space.AddLightWeightPolyline({centre.x + radius, centre.y, centre.x, centre.y + radius,
                                              centre.x - radius, centre.y, centre.x, centre.y - radius});
  circle.Closed(true);
  // A bulge is the tangent of a quarter of the arc's angle: 90 degrees gives tan(22.5°), about
  // 0.414. It is positive because the vertices run counter-clockwise, so the arcs curve outwards.
  const double quarter_bulge = std::tan(std::numbers::pi / 8);
  cadhost::VertexList& vertices = circle.Get().vertices;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // The vertex is a copy, so the new bulge takes effect through Set. The fourth one bends the
    // closing segment.
    cadhost::Vertex vertex = vertices[i];
    vertex.bulge = quarter_bulge;
    vertices.Set(i, vertex);
  }
  return circle;
}

}  // namespace

BlockCanvas::BlockCanvas(std::string linetype_file)
    : app_(std::make_unique<cadhost::Application>()), linetype_file_(std::move(linetype_file)) {
  doc_ = &app_->Documents().Add("acad.dwt");
  space_ = doc_->ModelSpace();
  // Our texts use the general text style of the drawings they are inserted into.
  auto style = doc_->TextStyles().Add("FST");
  style.fontFile("simfang.ttf");
  doc_->ActiveTextStyle(style);
}

cadhost::PolylineObject BlockCanvas::Polyline(const std::vector<Point>& points, bool closed) {
  auto polyline = space_.AddLightWeightPolyline(Flatten(points));
  if (closed) polyline.Closed(true);
  return polyline;
}

void BlockCanvas::Line(Point from, Point to) { Polyline({from, to}); }

void BlockCanvas::Rectangle(Point lower_left, Point upper_right) {
  Polyline({lower_left, {upper_right.x, lower_left.y}, upper_right, {lower_left.x, upper_right.y}}, true);
}

void BlockCanvas::Wide_Line(const std::vector<Point>& points, double width) {
  auto polyline = Polyline(points);
  // Widths belong to segments, one fewer than the points: 4 points give segments 0 to 2. The cast
  // to int keeps an empty list from wrapping round.
  for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) polyline.SetWidth(i, width, width);
}

void BlockCanvas::Fill(const std::vector<Point>& polygon) {
  auto boundary = Polyline(polygon, true);
  auto hatch = space_.AddHatch(1, "SOLID", true);
  hatch.AppendOuterLoop({boundary});
  hatch.Evaluate();
}

void BlockCanvas::Circle(Point centre, double radius) { Add_Round_Polyline(space_, centre, radius); }

void BlockCanvas::Disc(Point centre, double radius) {
  auto boundary = Add_Round_Polyline(space_, centre, radius);
  auto hatch = space_.AddHatch(1, "SOLID", true);
  hatch.AppendOuterLoop({boundary});
  hatch.Evaluate();
}

void BlockCanvas::Text(const std::string& text, Point at, const TextLook& look) {
  auto entity = space_.AddText(text, at, look.height);
  entity.StyleName("FST");
  entity.ScaleFactor(look.width_factor);
  // Text that is not left-aligned is placed by its alignment point, so the point is set again once
  // the alignment is known.
  if (look.alignment != 0) {
    entity.HorizontalAlignment(look.alignment);
    entity.TextAlignmentPoint(at);
  }
  if (look.rotation != 0) entity.Rotation(look.rotation);
}

cadhost::PolylineObject BlockCanvas::Styled_Line(Point from, Point to, const std::string& linetype) {
  // The linetype must be in the drawing before a line can name it; it is loaded once, on first
  // use.
  if (!doc_->Data().Find_Linetype(linetype)) doc_->Linetypes().Load(linetype, linetype_file_);
  auto line = Polyline({from, to});
  line.Linetype(linetype);
  return line;
}

}  // namespace vever::support
