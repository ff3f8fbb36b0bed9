/*
 * Reads a file of distance and elevation pairs and turns such pairs into the flat vertex list a
 * polyline needs. Lines that do not hold numbers are reported but do not stop the reading, so a
 * caller can draw from the points that remain; a missing file gives nullopt.
 */
#include "profile/point_file.h"

#include <cmath>

#include "base/numbers.h"
#include "data/findings.h"
#include "draw/profile_coordinates.h"

namespace vever::profile {

std::optional<std::vector<data::ProfilePoint>> Read_Point_File(context::Context& ctx,
                                                               const std::string& path) {
  std::optional<data::PointFile> file = data::Read_Point_File(path);
  if (!file) return std::nullopt;
  int last_line = 0;  // one diagnostic per line, however many of its fields fail
  for (const base::Finding& finding : file->findings) {
    if (finding.code != data::kNotNumber || finding.line == last_line) continue;
    last_line = finding.line;
    ctx.Record_Diagnostic("Read_Point_File",
                          "line " + std::to_string(finding.line) + " is not a distance and an elevation",
                          path);
  }
  return std::move(file->points);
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
