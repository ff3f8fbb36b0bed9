/*
 * Each pattern line becomes a family of parallel lines, line k passing through `base + offset *
 * k`. For each family the range of k that meets the loops' box is worked out, cut to the line
 * limit, narrowed to the view and thinned. Draw_Line then cuts each remaining line at the loop
 * edges, dashes the inside stretches and hands them to Emit. Results gather in the HatchOutput,
 * whose flush callback has to empty the buffers; its line count carries over from family to
 * family.
 */
#include "render/hatch_lines.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/text_codec.h"
#include "render/dash_pattern.h"

namespace vever::render {
namespace {

constexpr std::size_t kFlushAt = 16384;

// `along` is a unit vector and `across` is it turned 90 degrees counter-clockwise. `dashes` points
// into the caller's pattern, which must outlive the family.
struct Family {
  QPointF base, offset, along, across;
  double spacing;  // perpendicular distance between neighbouring lines, > 0
  const std::vector<double>* dashes;
};

double Dot(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }

// A projection is linear, so its extremes over a rectangle lie at the corners. With a unit `axis`
// the results are distances from `origin`.
void Projection_Range(const Box& box, QPointF axis, QPointF origin, double& low, double& high) {
  const QPointF corners[4] = {
      {box.min_x, box.min_y}, {box.max_x, box.min_y}, {box.min_x, box.max_y}, {box.max_x, box.max_y}};
  low = high = Dot(corners[0] - origin, axis);
  for (const QPointF& c : corners) {
    const double v = Dot(c - origin, axis);
    low = std::min(low, v);
    high = std::max(high, v);
  }
}

// Where the line through `p` along the family's direction crosses the loops, sorted.
void Crossings(const std::vector<std::vector<QPointF>>& loops, const Family& f, QPointF p,
               std::vector<double>& out) {
  out.clear();
  for (const auto& loop : loops) {
    for (size_t i = 0, n = loop.size(); i < n; ++i) {
      const QPointF& q1 = loop[i];
      const QPointF& q2 = loop[(i + 1) % n];
      const double s1 = Dot(q1 - p, f.across), s2 = Dot(q2 - p, f.across);
      // Half-open test: a line through a vertex counts the vertex once.
      if ((s1 > 0) == (s2 > 0)) continue;
      // The ends lie on different sides, so s1 - s2 is not zero: s1 = 3 and s2 = -1 put the hit
      // 3/4 of the way along the edge.
      const QPointF hit = q1 + (q2 - q1) * (s1 / (s1 - s2));
      out.push_back(Dot(hit - p, f.along));
    }
  }
  // Sorting all loops together gives the parity: an outer loop hit at 0 and 10 and a hole at 4 and
  // 6 leave 0-4 and 6-10 inside.
  std::sort(out.begin(), out.end());
}

void Emit(HatchOutput& out, QPointF p, const Family& f, double from, double to) {
  if (to > from) {
    out.lines.emplace_back(p + f.along * from, p + f.along * to);
  } else {
    out.dots.push_back(p + f.along * from);
  }
  // A callback that leaves the buffers full would be called again for every further piece.
  if (out.lines.size() + out.dots.size() >= kFlushAt && out.flush) out.flush(out);
}

void Draw_Line(const std::vector<std::vector<QPointF>>& loops, const Family& f, double k,
               const HatchLimits& limits, HatchOutput& out, std::vector<double>& crossings,
               std::vector<DashPiece>& pieces) {
  // Distances along the line count from p, which moves by the whole offset, so the offset's part
  // along the line shifts the dashes from one line to the next.
  const QPointF p = f.base + f.offset * k;
  Crossings(loops, f, p, crossings);
  double view_low = -INFINITY, view_high = INFINITY;
  if (limits.view.Valid()) Projection_Range(limits.view, f.along, p, view_low, view_high);
  const DashLimits dash_limits{limits.min_dash_period, 200000};
  for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
    const double from = std::max(crossings[i], view_low), to = std::min(crossings[i + 1], view_high);
    if (to < from) continue;
    if (!Dash_Pieces(*f.dashes, 0, from, to, dash_limits, pieces)) {
      if (to > from) Emit(out, p, f, from, to);
      continue;
    }
    for (const DashPiece& piece : pieces) Emit(out, p, f, piece.from, piece.to);
  }
}

bool Make_Family(const cadhost::PatternLine& line, double extent, Family& f) {
  f.along = QPointF(std::cos(line.angle), std::sin(line.angle));
  f.across = QPointF(-f.along.y(), f.along.x());
  f.base = To_Q(line.base);
  f.offset = To_Q(line.offset);
  // Only the part of the offset across the lines separates them: at angle 0 an offset of (1, 3)
  // gives 3. An infinite or NaN offset also makes this non-finite, so the check below covers it.
  f.spacing = Dot(f.offset, f.across);
  f.dashes = &line.dashes;
  if (!std::isfinite(f.spacing) || !std::isfinite(line.angle) || !std::isfinite(f.base.x()) ||
      !std::isfinite(f.base.y())) {
    return false;
  }
  // k runs through both signs, so negating the offset keeps the same lines, and a positive spacing
  // keeps k_first below k_last.
  if (f.spacing < 0) {  // the same family numbered the other way
    f.offset = -f.offset;
    f.spacing = -f.spacing;
  }
  // Coinciding lines: one line. Marked by a zero spacing.
  if (f.spacing <= extent * 1e-12) f.spacing = 0;
  return true;
}

}  // namespace

void Generate_Hatch_Lines(const std::vector<std::vector<QPointF>>& loops,
                          const std::vector<cadhost::PatternLine>& pattern, const HatchLimits& limits,
                          HatchOutput& out) {
  Box bounds;
  for (const auto& loop : loops) {
    for (const QPointF& p : loop) bounds.Add(p);
  }
  std::vector<double> crossings;
  std::vector<DashPiece> pieces;
  if (bounds.Valid()) {
    const double extent = std::max(bounds.max_x - bounds.min_x, bounds.max_y - bounds.min_y);
    for (const cadhost::PatternLine& line : pattern) {
      Family f;
      if (!Make_Family(line, extent, f)) continue;
      double low, high;
      Projection_Range(bounds, f.across, f.base, low, high);
      double k_first = 0, k_last = 0;
      if (f.spacing > 0) {
        // Spacing 3 over distances 4 to 13 gives k = 2 to 4, the lines at 6, 9 and 12.
        k_first = std::ceil(low / f.spacing);
        k_last = std::floor(high / f.spacing);
      } else if (low > 0 || high < 0) {
        continue;
      }
      if (k_last < k_first) continue;
      // Counted before the view and thinning are applied, so where the limit cuts does not depend
      // on the zoom.
      const double left = limits.max_lines - out.lines_counted;
      if (left < 1) {
        out.stopped = true;
        break;
      }
      const double count = k_last - k_first + 1;
      if (count > left) {
        k_last = k_first + left - 1;
        out.stopped = true;
      }
      out.lines_counted += std::min(count, left);
      // Lines that leave the view and lines that would merge on the device are skipped.
      double k_from = k_first, k_to = k_last;
      if (limits.view.Valid() && f.spacing > 0) {
        double v_low, v_high;
        Projection_Range(limits.view, f.across, f.base, v_low, v_high);
        k_from = std::max(k_from, std::ceil(v_low / f.spacing));
        k_to = std::min(k_to, std::floor(v_high / f.spacing));
      }
      // With min_spacing 1 and spacing 0.3 the step is 4: every fourth line, 1.2 apart.
      const double step =
          f.spacing > 0 && f.spacing < limits.min_spacing ? std::ceil(limits.min_spacing / f.spacing) : 1;
      // Kept on the grid that starts at k_first, so panning does not change which lines survive:
      // k_first 2, step 4 and a view from 7 start at 10.
      k_from = k_first + std::ceil((k_from - k_first) / step) * step;
      // Counted, not stepped: far from the pattern origin k + step can round back to k.
      const double steps = std::floor((k_to - k_from) / step);
      for (double i = 0; i <= steps; ++i)
        Draw_Line(loops, f, k_from + i * step, limits, out, crossings, pieces);
      if (out.stopped) break;
    }
  }
  if (out.flush) out.flush(out);
}

double Max_Hatch_Lines(const cadhost::Drawing& drawing, double fallback) {
  for (const auto& [name, value] : drawing.environment) {
    if (!base::Equal_Ignoring_Case(name, "MaxHatch")) continue;
    const double limit = base::Lenient_Number(value);
    // A value below 1 does not end the search; a later matching entry can still set the limit.
    if (limit >= 1) return limit;
  }
  return fallback;
}

}  // namespace vever::render
