#pragma once
// What the entities draw, as plane geometry: bulge arcs, the boxes of entities (the drawing's
// extents) and the distance from a point to what an entity draws (picks). The renderer draws the
// same arcs and text cells, so the extents and the picks agree with the picture.
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cadhost/model/drawing.h"
#include "cadhost/model/plane.h"
#include "cadhost/model/text_box.h"

namespace vever::cadhost {

// Nested block references deeper than this are not followed (and a cycle never is).
constexpr int kMaxBlockDepth = 32;

// The circle a bulged segment runs on: from `start` (radians) sweeping `sweep` (signed,
// counter-clockwise positive).
struct BulgeArc {
  Point center;
  double radius = 0;
  double start = 0;
  double sweep = 0;
};

// The arc of the segment from a to b with `bulge` (tangent of a quarter of the included angle);
// nullopt for a straight segment.
std::optional<BulgeArc> Arc_Of_Bulge(Point a, Point b, double bulge);

// The number of chords for an arc of this radius and sweep within `tolerance`.
int Arc_Steps(double radius, double sweep, double tolerance);

// Appends the points of a circular arc from `start` sweeping `sweep` (radians), both ends included.
void Append_Arc_Points(Point center, double radius, double start, double sweep, double tolerance,
                       std::vector<Point>& out);

// Appends the points of the segment from a to b with `bulge`, a excluded and b included; the
// chord error stays below `tolerance`.
void Append_Bulge_Points(Point a, Point b, double bulge, double tolerance, std::vector<Point>& out);

double Distance_To_Segment(Point p, Point a, Point b);
// Distance from p to the segment from a to b with `bulge` (the arc for a non-zero bulge).
double Distance_To_Bulged(Point p, Point a, Point b, double bulge);

// Block coordinates to the coordinates of the reference: base point onto the insertion point,
// scaled, then rotated.
Affine Insert_Affine(const BlockRef& ref, const BlockDef& block);

// The geometry of one drawing's entities. The hull of each block's contents is kept, so the
// boxes of many references cost one pass over each block; the drawing must not change while it
// lives.
class DrawingGeometry {
 public:
  explicit DrawingGeometry(const Drawing& drawing);

  // The box of what the entity draws: widths of polylines, the arc itself, the text's cells, the
  // transformed contents of a block.
  Box Entity_Box(const Entity& entity);
  Box Entities_Box(const EntityList& entities);
  // Distance from p to what the entity draws: 0 inside a text's box; nullopt for entities that
  // draw nothing.
  std::optional<double> Distance_To(const Entity& entity, Point p);

  const BlockDef* Find_Block(std::string_view name) const;

 private:
  void Add_Points(const Entity& entity, std::vector<Point>& out);
  const std::vector<Point>& Block_Hull(const BlockDef& block);
  double Distance_To_Block(const BlockRef& ref, Point p, int depth);
  std::optional<double> Distance_At(const Entity& entity, Point p, int depth);

  const Drawing& drawing_;
  std::unordered_map<std::string, const BlockDef*> blocks_;
  std::unordered_map<const BlockDef*, std::vector<Point>> hulls_;
  std::vector<const BlockDef*> open_blocks_;
  std::vector<Point> box_points_;  // reused by Entity_Box
  long pick_budget_ = 0;
};

// The extents of model space, as the DXF header and the exported page take them.
Box Model_Space_Extents(const Drawing& drawing);

// The convex hull of the points, counter-clockwise.
std::vector<Point> Convex_Hull(std::vector<Point> points);

}  // namespace vever::cadhost
