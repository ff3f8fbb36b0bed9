#pragma once
// The pattern lines of a hatch cut to its boundary loops (odd parity), dashed.
#include <QLineF>
#include <QPointF>
#include <cstddef>
#include <functional>
#include <vector>

#include "cadhost/model/drawing.h"
#include "render/geometry.h"

namespace vever::render {

struct HatchLimits {
  double max_lines = 1e7;  // lines of all families counted over the whole hatch; later ones are not drawn
  double min_spacing = 0;  // lines closer than this are thinned out (they would merge on the device)
  double min_dash_period = 0;
  Box view;  // only what falls inside is generated; invalid = everything
};

struct HatchOutput {
  std::vector<QLineF> lines;
  std::vector<QPointF> dots;
  double lines_counted = 0;  // pattern lines the hatch has, up to the limit
  bool stopped = false;      // the limit cut the pattern short
  // Called whenever the buffers fill up and at the end, so memory stays bounded.
  std::function<void(HatchOutput&)> flush;
};

void Generate_Hatch_Lines(const std::vector<std::vector<QPointF>>& loops,
                          const std::vector<cadhost::PatternLine>& pattern, const HatchLimits& limits,
                          HatchOutput& out);

// The document's line limit: its MaxHatch value (leading number), else `fallback`.
double Max_Hatch_Lines(const cadhost::Drawing& drawing, double fallback);

}  // namespace vever::render
