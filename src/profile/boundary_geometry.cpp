/*
 * Works out, with y growing upward, which parts of a boundary the holes confirm, the areas between
 * boundaries, and where a label fits in an area. Unit_Bands brings all surfaces onto one shared
 * row of x, from the top down, holding each under the one before; the outline and label functions
 * then work on its bands. Column edges must be given to Unit_Bands already, because the outline
 * steps only at points of the band. Splitting and interpolation need lines sorted by x, whereas
 * Unit_Bands sorts for itself.
 */
#include "profile/boundary_geometry.h"

#include <algorithm>
#include <cmath>

namespace vever::profile {

namespace {

constexpr double kTolerance = 1e-9;

double Interpolate(double x0, double y0, double x1, double y1, double x) {
  if (x1 == x0) return y0;
  return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

// The surfaces computed so far on one row of x; a point added in between takes every surface's
// value there, which keeps each of them exactly as it was.
struct SurfaceRow {
  std::vector<double> x;
  std::vector<std::vector<double>> ys;

  // Needs x[at - 1] < new_x < x[at]. The new x goes in last, because the interpolation for each
  // surface still reads the old neighbours.
  void Insert(std::size_t at, double new_x) {
    for (std::vector<double>& y : ys) {
      y.insert(y.begin() + static_cast<std::ptrdiff_t>(at),
               Interpolate(x[at - 1], y[at - 1], x[at], y[at], new_x));
    }
    x.insert(x.begin() + static_cast<std::ptrdiff_t>(at), new_x);
  }
};

std::vector<double> Row_Of(const std::vector<std::vector<Point>>& surfaces, const AreaFrame& frame,
                           const std::vector<double>& extra_x) {
  std::vector<double> xs = {frame.left, frame.right};
  auto add = [&](double x) {
    if (x > frame.left && x < frame.right) xs.push_back(x);
  };
  for (const auto& surface : surfaces)
    for (const Point& p : surface) add(p.x);
  for (double x : extra_x) add(x);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  return xs;
}

// Adds the points where `raw` (sampled at the row's x) crosses the row's surface `limit` between
// two points.
void Add_Crossings(SurfaceRow& row, const std::vector<Point>* line, std::vector<double>& raw,
                   std::size_t limit) {
  for (std::size_t i = 1; i < row.x.size(); ++i) {
    const std::vector<double>& y = row.ys[limit];
    const double d0 = raw[i - 1] - y[i - 1], d1 = raw[i] - y[i];
    if (!((d0 < -kTolerance && d1 > kTolerance) || (d0 > kTolerance && d1 < -kTolerance))) continue;
    // The difference changes linearly: with d0 = 2 and d1 = -1 between x 0 and 3, the crossing is
    // at 3 * 2 / 3 = 2.
    const double x = row.x[i - 1] + (row.x[i] - row.x[i - 1]) * d0 / (d0 - d1);
    // Rounding can put the crossing on a neighbour, and a repeated x would break the strictly
    // ascending row.
    if (x <= row.x[i - 1] || x >= row.x[i]) continue;
    const double at = line ? Y_At(*line, x) : Interpolate(row.x[i - 1], raw[i - 1], row.x[i], raw[i], x);
    row.Insert(i, x);
    // raw is not yet a surface of the row, so Insert does not extend it.
    raw.insert(raw.begin() + static_cast<std::ptrdiff_t>(i), at);
    // Passes over the right half of the cut interval, which starts at the crossing itself.
    ++i;
  }
}

// The next surface under the last one of the row, clamped between it and the frame's bottom; a
// missing line lies on the surface above.
void Add_Surface(SurfaceRow& row, const std::vector<Point>* line, double bottom) {
  std::vector<double> raw;
  for (std::size_t i = 0; i < row.x.size(); ++i)
    raw.push_back(line ? Y_At(*line, row.x[i]) : row.ys.back()[i]);
  // Crossings go in before the clamping, because the clamped surface bends exactly there; without
  // them it would cut the corner. The frame's bottom then serves as a temporary surface, so that
  // the same function finds the crossings with it.
  Add_Crossings(row, line, raw, row.ys.size() - 1);
  row.ys.emplace_back(row.x.size(), bottom);
  Add_Crossings(row, line, raw, row.ys.size() - 1);
  row.ys.pop_back();
  const std::vector<double>& upper = row.ys.back();
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = std::max(bottom, std::min(upper[i], raw[i]));
  row.ys.push_back(std::move(raw));
}

bool Inside(double x, double left, double right) { return x > left && x < right; }

}  // namespace

std::vector<Point> Sorted_By_X(std::vector<Point> line) {
  std::stable_sort(line.begin(), line.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
  return line;
}

double Y_At(const std::vector<Point>& line, double x) {
  if (x <= line.front().x) return line.front().y;
  if (x >= line.back().x) return line.back().y;
  for (std::size_t i = 1; i < line.size(); ++i) {
    // At a vertical step the first segment to reach x wins, which gives the y before the step.
    if (x <= line[i].x) return Interpolate(line[i - 1].x, line[i - 1].y, line[i].x, line[i].y, x);
  }
  return line.back().y;
}

std::vector<BoundaryStretch> Split_At_Holes(const std::vector<Point>& line, std::vector<HoleReach> holes) {
  if (line.size() < 2) return {};
  std::erase_if(holes, [&](const HoleReach& h) { return h.x < line.front().x || h.x > line.back().x; });
  std::sort(holes.begin(), holes.end(), [](const HoleReach& a, const HoleReach& b) { return a.x < b.x; });
  // inferred[k]: the stretch with k holes left of it.
  std::vector<bool> reached;
  reached.reserve(holes.size());
  // The margin lets a hole that ends on the boundary count as reaching it despite rounding.
  for (const HoleReach& h : holes) reached.push_back(h.bottom_y <= Y_At(line, h.x) + 1e-6);
  std::vector<bool> inferred;
  if (!holes.empty()) {
    // There is one entry more than there are holes. Holes that reach, miss and reach give shown,
    // inferred, inferred, shown.
    inferred.push_back(!reached.front());
    for (std::size_t k = 1; k < holes.size(); ++k) inferred.push_back(!reached[k - 1] || !reached[k]);
    inferred.push_back(!reached.back());
  }
  std::vector<Point> points;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) {
      for (const HoleReach& h : holes) {
        if (Inside(h.x, line[i - 1].x, line[i].x)) points.push_back({h.x, Y_At(line, h.x)});
      }
    }
    points.push_back(line[i]);
  }
  std::vector<BoundaryStretch> stretches;
  for (std::size_t i = 1; i < points.size(); ++i) {
    // The middle of a segment lies off the hole axes at its ends, so counting the holes left of it
    // gives the index without ties.
    const double middle = (points[i - 1].x + points[i].x) / 2;
    const auto left =
        std::count_if(holes.begin(), holes.end(), [&](const HoleReach& h) { return h.x < middle; });
    const bool state = !inferred.empty() && inferred[static_cast<std::size_t>(left)];
    // A new stretch repeats the last point, so neighbouring stretches meet at the cut; equal
    // states run on in one stretch.
    if (stretches.empty() || stretches.back().inferred != state)
      stretches.push_back({{points[i - 1]}, state});
    stretches.back().points.push_back(points[i]);
  }
  return stretches;
}

std::vector<Band> Unit_Bands(const std::vector<std::vector<Point>>& surfaces, const AreaFrame& frame,
                             const std::vector<double>& extra_x) {
  if (surfaces.empty() || surfaces.front().empty() || !(frame.right > frame.left)) return {};
  std::vector<std::vector<Point>> sorted;
  sorted.reserve(surfaces.size());
  for (const auto& surface : surfaces) sorted.push_back(Sorted_By_X(surface));
  SurfaceRow row;
  row.x = Row_Of(sorted, frame, extra_x);
  row.ys.emplace_back(row.x.size(), frame.top);  // the frame's top, above the terrain
  for (const auto& surface : sorted) Add_Surface(row, surface.empty() ? nullptr : &surface, frame.bottom);
  row.ys.erase(row.ys.begin());
  // Copied out only now, since adding a lower surface may insert points into those above. The
  // floor of a unit is the top of the next, so neighbours share an edge without a gap.
  std::vector<Band> bands;
  for (std::size_t k = 0; k < row.ys.size(); ++k) {
    const std::vector<double> floor =
        k + 1 < row.ys.size() ? row.ys[k + 1] : std::vector<double>(row.x.size(), frame.bottom);
    bands.push_back({row.x, row.ys[k], floor});
  }
  return bands;
}

double Band_Y(const std::vector<double>& xs, const std::vector<double>& ys, double x) {
  if (x <= xs.front()) return ys.front();
  for (std::size_t i = 1; i < xs.size(); ++i) {
    if (x <= xs[i]) return Interpolate(xs[i - 1], ys[i - 1], xs[i], ys[i], x);
  }
  return ys.back();
}

std::vector<Point> Band_Outline(const Band& band, const std::vector<ColumnStrip>& strips) {
  bool thick = false;
  for (std::size_t i = 0; i < band.x.size(); ++i) thick = thick || band.top[i] - band.bottom[i] > kTolerance;
  if (!thick) return {};
  std::vector<Point> outline;
  auto add = [&](double x, double y) {
    if (outline.empty() || outline.back().x != x || outline.back().y != y) outline.push_back({x, y});
  };
  for (std::size_t i = 0; i < band.x.size(); ++i) {
    const double x = band.x[i], top = band.top[i], bottom = band.bottom[i];
    bool interior = false, left_edge = false, right_edge = false;
    // The column frees the band down to cut. With top 10 and bottom 4, a column ending at 6 gives
    // 6, one ending at 2 gives 4, and one ending at 12 leaves 10.
    double cut = top;
    for (const ColumnStrip& s : strips) {
      if (x < s.left || x > s.right) continue;
      cut = std::min(cut, std::max(bottom, s.bottom_y));
      interior = interior || Inside(x, s.left, s.right);
      // Exact comparison works when the strip edges were passed to Unit_Bands as extra_x, which
      // puts them into the row unchanged.
      left_edge = left_edge || x == s.left;
      right_edge = right_edge || x == s.right;
    }
    // Where two columns meet, the outline stays at the cut and does not rise to the top between
    // them.
    if (interior || (left_edge && right_edge)) {
      add(x, cut);
    } else if (left_edge) {
      // The top is walked from left to right, so the outline drops at a left edge and climbs at a
      // right edge; swapping the two points would cross it over.
      add(x, top);
      add(x, cut);
    } else if (right_edge) {
      add(x, cut);
      add(x, top);
    } else {
      add(x, top);
    }
  }
  for (std::size_t i = band.x.size(); i-- > 0;) add(band.x[i], band.bottom[i]);
  outline.push_back(outline.front());
  return outline;
}

std::optional<LabelPlace> Widest_Place(const Band& band, double width,
                                       const std::vector<std::pair<double, double>>& keep_out) {
  if (band.x.empty()) return std::nullopt;
  const double left = band.x.front(), right = band.x.back();
  // A label wider than the band is measured over the whole band instead.
  const double half = std::min(width, right - left) / 2;
  std::optional<LabelPlace> best, best_clear;
  for (double c = left + half; c <= right - half + kTolerance; c += 0.5) {
    double lowest_top = Band_Y(band.x, band.top, c), highest_bottom = Band_Y(band.x, band.bottom, c);
    auto take = [&](double x) {
      lowest_top = std::min(lowest_top, Band_Y(band.x, band.top, x));
      highest_bottom = std::max(highest_bottom, Band_Y(band.x, band.bottom, x));
    };
    // Both surfaces are straight between row points, so their extremes over the span lie at its
    // ends or at row points within it.
    take(c - half);
    take(c + half);
    for (double x : band.x) {
      if (x > c - half && x < c + half) take(x);
    }
    // A lowest top of 8 and a highest bottom of 5 give y 6.5 and room 3. Over a steep band the
    // room can be negative.
    const LabelPlace place{{c, (lowest_top + highest_bottom) / 2}, lowest_top - highest_bottom};
    const bool clear = std::none_of(keep_out.begin(), keep_out.end(), [&](const auto& range) {
      return c + half > range.first && c - half < range.second;
    });
    // Only a gain beyond the tolerance replaces a place, so among equal ones the leftmost stays.
    if (!best || place.room > best->room + kTolerance) best = place;
    if (clear && (!best_clear || place.room > best_clear->room + kTolerance)) best_clear = place;
  }
  // A clear place with room wins over a roomier one in a keep-out range. The result is also
  // nullopt for a thick band so steep that none of the spans tried has free height.
  const std::optional<LabelPlace>& chosen = best_clear && best_clear->room > kTolerance ? best_clear : best;
  if (!chosen || chosen->room <= kTolerance) return std::nullopt;
  return chosen;
}

}  // namespace vever::profile
