#pragma once
// The point files of a profile (terrain, weathering, excavation): "distance,elevation" per line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/finding.h"

namespace vever::data {

struct ProfilePoint {
  double distance = 0;
  double elevation = 0;
};

// The points in file order. A line with an empty field is left out; so is a line whose field is
// not a number as a whole, with a kNotNumber finding per such field, and one whose value is past
// the extent limit. At most kMaxPoints points are read.
struct PointFile {
  std::vector<ProfilePoint> points;
  base::Findings findings;
};
PointFile Parse_Point_File(std::string_view bytes, const std::string& file);
// nullopt when the file does not exist or cannot be read.
std::optional<PointFile> Read_Point_File(const std::string& path);

}  // namespace vever::data
