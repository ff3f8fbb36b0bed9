#pragma once
// Polylines, lines and arcs turned into what the painter draws: thin strokes, dots and the
// filled outline of wide segments, with the dash pattern applied along the whole path.
#include <QPainterPath>
#include <QPolygonF>
#include <vector>

#include "cadhost/model/drawing.h"
#include "render/dash_pattern.h"

namespace vever::render {

// One segment of a path, flattened; widths are full widths at its two ends.
struct PathSegment {
  std::vector<QPointF> points;
  double start_width = 0;
  double end_width = 0;
  bool straight = true;
};

std::vector<PathSegment> Polyline_Segments(const cadhost::VertexList& vertices, bool closed,
                                           double tolerance);
// A path without widths (line, circle, arc) as one segment.
std::vector<PathSegment> Thin_Path(std::vector<QPointF> points);

struct Linework {
  std::vector<QPolygonF> strokes;  // drawn with the thin pen
  std::vector<QPointF> dots;
  QPainterPath fill;  // wide parts, winding fill, every outline counter-clockwise
};

// `dashes`: the linetype's elements scaled to the path's units; empty for continuous.
void Build_Linework(const std::vector<PathSegment>& segments, bool closed, const std::vector<double>& dashes,
                    const DashLimits& limits, Linework& out);

}  // namespace vever::render
