#pragma once
// The point files of a profile (terrain, weathering, excavation) as the drawing steps use them.
#include <optional>
#include <string>
#include <vector>

#include "context/context.h"
#include "data/point_file.h"

namespace vever::profile {

// The points in file order; nullopt when the file does not exist. A line with an empty field is
// skipped; so is a line whose field is not a number, with a diagnostic naming the line.
std::optional<std::vector<data::ProfilePoint>> Read_Point_File(context::Context& ctx,
                                                               const std::string& path);

// The drawing coordinates of the points, flat x, y pairs, for a profile origin x, y.
std::vector<double> Point_Vertices(const context::Context& ctx, double x, double y,
                                   const std::vector<data::ProfilePoint>& points);

}  // namespace vever::profile
