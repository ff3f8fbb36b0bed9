#include "profile/point_file.h"

#include <cmath>

#include "base/numbers.h"
#include "draw/profile_coordinates.h"

namespace vever::profile {

std::optional<std::vector<data::ProfilePoint>> Read_Point_File(context::Context& ctx,
                                                               const std::string& path) {
  std::optional<std::vector<data::FieldLine>> lines = data::Read_Field_Lines(path);
  if (!lines) return std::nullopt;
  std::vector<data::ProfilePoint> points;
  for (size_t i = 0; i < lines->size(); ++i) {
    const data::FieldLine& line = (*lines)[i];
    if (line.field1.empty() || line.field2.empty()) continue;
    std::optional<double> distance = base::Strict_Number(line.field1);
    std::optional<double> elevation = base::Strict_Number(line.field2);
    if (!distance || !elevation || !std::isfinite(*distance) || !std::isfinite(*elevation)) {
      ctx.Record_Diagnostic("Read_Point_File",
                            "line " + std::to_string(i + 1) + " is not a distance and an elevation",
                            path);
      continue;
    }
    points.push_back({*distance, *elevation});
  }
  return points;
}

std::vector<double> Point_Vertices(const context::Context& ctx, double x, double y,
                                   const std::vector<data::ProfilePoint>& points) {
  std::vector<double> xy;
  xy.reserve(points.size() * 2);
  for (const data::ProfilePoint& point : points) {
    xy.push_back(draw::Distance_X(ctx, x, point.distance));
    xy.push_back(draw::Elevation_Y(ctx, y, point.elevation));
  }
  return xy;
}

}  // namespace vever::profile
