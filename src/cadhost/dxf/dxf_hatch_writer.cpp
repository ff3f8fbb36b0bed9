/*
 * Writes one hatch as a HATCH record: the common entity part, the header values, the boundary
 * loops, then the pattern data. The order of the calls is part of the format, since a code such as
 * 10 is first the elevation point and later a loop vertex. Counts go out ahead of the items they
 * count.
 */
#include "cadhost/dxf/dxf_hatch_writer.h"

#include <string_view>

namespace vever::cadhost {

namespace {

void Write_Hatch_Loop(DxfTagWriter& tags, const HatchLoop& loop) {
  tags.Int(92, 3);  // external, polyline
  const bool bulged = !loop.bulges.empty();
  tags.Int(72, bulged ? 1 : 0);
  tags.Int(73, 1);
  tags.Int(93, static_cast<long long>(loop.points.size()));
  for (std::size_t i = 0; i < loop.points.size(); ++i) {
    tags.Xy(10, loop.points[i]);
    // Once 72 is 1 every vertex carries a bulge, so a short list is filled up with 0, a straight
    // segment: four points with bulges {0.5} give 0.5, 0, 0, 0.
    if (bulged) tags.Real(42, i < loop.bulges.size() ? loop.bulges[i] : 0.0);
  }
  tags.Int(97, 0);
}

void Write_Pattern_Lines(DxfTagWriter& tags, const Hatch& e) {
  // The lines are already scaled and rotated; a reader draws them as they stand.
  tags.Int(78, static_cast<long long>(e.pattern_lines.size()));
  for (const PatternLine& line : e.pattern_lines) {
    tags.Degrees(53, line.angle);
    tags.Real(43, line.base.x);
    tags.Real(44, line.base.y);
    tags.Real(45, line.offset.x);
    tags.Real(46, line.offset.y);
    tags.Int(79, static_cast<long long>(line.dashes.size()));
    for (double dash : line.dashes) tags.Real(49, dash);
  }
}

}  // namespace

void Write_Dxf_Hatch(DxfTagWriter& tags, const Hatch& e, std::uint64_t handle, DxfOwner owner) {
  Write_Dxf_Entity_Common(tags, "HATCH", e.props, handle, owner);
  tags.Raw(100, "AcDbHatch");
  tags.Xyz(10, {0, 0});
  tags.Real(210, 0);
  tags.Real(220, 0);
  tags.Real(230, 1);
  // Only a solid fill without a name becomes SOLID; a nameless pattern goes out as it is.
  tags.Name(2,
            e.solid && e.pattern_name.empty() ? std::string_view("SOLID") : std::string_view(e.pattern_name));
  tags.Int(70, e.solid ? 1 : 0);
  tags.Int(71, e.associative ? 1 : 0);
  tags.Int(91, static_cast<long long>(e.loops.size()));
  for (const HatchLoop& loop : e.loops) Write_Hatch_Loop(tags, loop);
  tags.Int(75, 0);
  tags.Int(76, e.solid ? 1 : static_cast<int>(e.pattern_type));
  if (!e.solid) {
    tags.Degrees(52, e.pattern_angle);
    tags.Real(41, e.pattern_scale);
    tags.Int(77, 0);
    Write_Pattern_Lines(tags, e);
  }
  tags.Int(98, 0);
}

}  // namespace vever::cadhost
