/*
 * Interpolates lines across a profile and cuts one line off at the ground. Clipping merges the
 * distances of both lines into stations, evaluates both at each, and adds a point where their
 * order changes. Lines have to be ordered by distance beforehand; Sorted_By_Distance does that.
 */
#include "interpret/ground_line.h"

#include <algorithm>

namespace vever::interpret {

double Elevation_At(const Line& line, double distance) {
  if (distance <= line.front().distance) return line.front().elevation;
  if (distance >= line.back().distance) return line.back().elevation;
  // The two tests above leave a distance strictly between the ends, so there is a point on either
  // side. Between (0, 10) and (10, 20), distance 4 gives s = 0.4 and elevation 14.
  const auto after = std::upper_bound(line.begin(), line.end(), distance,
                                      [](double d, const data::ProfilePoint& p) { return d < p.distance; });
  const auto before = after - 1;
  const double span = after->distance - before->distance;
  if (span <= 0) return after->elevation;
  const double s = (distance - before->distance) / span;
  return before->elevation + s * (after->elevation - before->elevation);
}

Line Sorted_By_Distance(Line line) {
  std::stable_sort(line.begin(), line.end(), [](const data::ProfilePoint& a, const data::ProfilePoint& b) {
    return a.distance < b.distance;
  });
  return line;
}

namespace {

struct Station {
  double distance;
  bool own;  // a point of the line itself, kept wherever it is
};

// Every distance where the line or the ground has a point, within the line's extent.
std::vector<Station> Stations(const Line& line, const Line& ground) {
  std::vector<Station> stations;
  for (const auto& p : line) stations.push_back({p.distance, true});
  for (const auto& p : ground) {
    // Strict on both sides: the line's own ends are already stations, and the ground does not
    // lengthen the line.
    if (p.distance > line.front().distance && p.distance < line.back().distance)
      stations.push_back({p.distance, false});
  }
  std::stable_sort(stations.begin(), stations.end(),
                   [](const Station& a, const Station& b) { return a.distance < b.distance; });
  std::vector<Station> unique;
  for (const Station& s : stations) {
    if (!unique.empty() && unique.back().distance == s.distance) {
      // A distance found in both lines becomes one station that still counts as the line's own.
      unique.back().own = unique.back().own || s.own;
      continue;
    }
    unique.push_back(s);
  }
  return unique;
}

}  // namespace

Line Clip_Below(const Line& line, const Line& ground) {
  if (ground.empty() || line.empty()) return line;
  const std::vector<Station> stations = Stations(line, ground);
  Line clipped;
  double last_distance = 0, last_above = 0;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const double x = stations[i].distance;
    const double f = Elevation_At(line, x);
    const double g = Elevation_At(ground, x);
    const double above = f - g;
    // Between neighbouring stations both lines are straight, so their difference is too and
    // changes sign at most once.
    if (i > 0 && ((last_above > 0 && above < 0) || (last_above < 0 && above > 0))) {
      const double cross = last_distance + (x - last_distance) * last_above / (last_above - above);
      clipped.push_back({cross, Elevation_At(ground, cross)});
    }
    // The line's own points stay, lowered to the ground where needed. A ground point counts only
    // where the line is above it; elsewhere it would add nothing to the shape.
    if (stations[i].own || above > 0) clipped.push_back({x, std::min(f, g)});
    last_distance = x;
    last_above = above;
  }
  return clipped;
}

}  // namespace vever::interpret
