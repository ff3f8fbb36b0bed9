#include "draw/column_placement.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "context/guarded_step.h"
#include "data/point_file.h"
#include "data/profile_file.h"
#include "draw/hole_coordinates.h"
#include "draw/profile_coordinates.h"

namespace vever::draw {

namespace {

constexpr double kColumnHalfWidth = 2;  // the column itself, hatch or colours
constexpr double kStripReach = 15;      // strips and bands are drawn within this of the axis
constexpr double kSideReach = 6;        // texts this far beside the strips belong to the column
constexpr double kEndReach = 3;         // and this far above the top or below the bottom
constexpr double kTextGap = 0.3;        // clear space kept between two texts
constexpr double kLineGap = 0.5;        // a profile line stops this short of a column
constexpr double kSame = 0.01;

using cadhost::Point;
using cadhost::Vertex;
using cadhost::VertexList;

struct Extent {
  double x_min, x_max, y_min, y_max;
};

Extent Extent_Of(const cadhost::LwPolyline& line) {
  Extent e{INFINITY, -INFINITY, INFINITY, -INFINITY};
  for (const Vertex& v : line.vertices) {
    const double half = std::max(v.start_width, v.end_width) / 2;
    e.x_min = std::min(e.x_min, v.p.x - half);
    e.x_max = std::max(e.x_max, v.p.x + half);
    e.y_min = std::min(e.y_min, v.p.y);
    e.y_max = std::max(e.y_max, v.p.y);
  }
  return e;
}

// A strip outline runs the whole height of the hole; a band is one wide upright stroke in it.
bool Belongs_To_Column(const cadhost::LwPolyline& line, const ColumnBand& column) {
  if (line.vertices.size() < 2) return false;
  const Extent e = Extent_Of(line);
  const Box& b = column.box;
  if (e.x_min < column.axis - kStripReach || e.x_max > column.axis + kStripReach) return false;
  if (e.y_min < b.bottom - kSame || e.y_max > b.top + kSame) return false;
  const bool full_height = e.y_min < b.bottom + kSame && e.y_max > b.top - kSame;
  const Vertex a = line.vertices[0];
  const bool band = line.vertices.size() == 2 && std::abs(a.p.x - line.vertices[1].p.x) < kSame &&
                    (a.start_width > 0 || a.end_width > 0);
  return full_height || band;
}

struct Item {
  std::size_t index;  // in model space
  Box box;
  double depth_y;  // the height it marks, the middle of its first box
};

// The column whose neighbourhood holds the box, the nearest axis first.
std::optional<std::size_t> Column_Of(const Box& box, const std::vector<ColumnBand>& columns) {
  std::optional<std::size_t> found;
  double best = INFINITY;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Box& b = columns[i].box;
    const Box reach{b.left - kSideReach, b.bottom - kEndReach, b.right + kSideReach, b.top + kEndReach};
    if (!box.Overlaps(reach)) continue;
    const double distance = std::abs((box.left + box.right) / 2 - columns[i].axis);
    if (distance < best) best = distance, found = i;
  }
  return found;
}

struct Placed {
  Box box;
  bool text;  // a text keeps its rank in depth; a symbol is only room taken
};

bool Side_By_Side(const Box& a, const Box& b) {
  return a.right > b.left - kTextGap && b.right + kTextGap > a.left;
}

// Clear of every placed box, and not above a text placed before it, which marks a shallower depth.
bool Allowed(const Box& box, const std::vector<Placed>& placed) {
  return std::none_of(placed.begin(), placed.end(), [&](const Placed& p) {
    return box.Overlaps(p.box.Grown(kTextGap)) ||
           (p.text && Side_By_Side(box, p.box) && box.Middle_Y() > p.box.Middle_Y() + 1e-9);
  });
}

// The smallest allowed move along the column: either none, or one that puts the box just above
// or just below one of the placed boxes.
double Least_Move(const Box& box, const std::vector<Placed>& placed) {
  std::vector<double> moves{0};
  for (const Placed& p : placed) {
    if (!Side_By_Side(box, p.box)) continue;
    moves.push_back(p.box.top + kTextGap - box.bottom);
    moves.push_back(p.box.bottom - kTextGap - box.top);
  }
  std::stable_sort(moves.begin(), moves.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
  for (const double move : moves) {
    if (Allowed(box.Moved(move), placed)) return move;
  }
  return 0;  // cannot happen: the move below the lowest box is always allowed
}

// From the end of the moved text that faces the column back to the height it marks, at the
// column's edge when the text stands beside it.
cadhost::LwPolyline Leader_For(const cadhost::Text& text, const Box& moved, double depth_y,
                               const ColumnBand& column) {
  const bool right_side = (moved.left + moved.right) / 2 >= column.axis;
  const double from_x = right_side ? moved.left - kTextGap : moved.right + kTextGap;
  double to_x = from_x;
  if (right_side && moved.left >= column.box.right) to_x = column.box.right;
  if (!right_side && moved.right <= column.box.left) to_x = column.box.left;
  cadhost::LwPolyline leader;
  leader.props.layer = text.props.layer;
  leader.props.color = text.props.color;
  leader.vertices = {Vertex{{from_x, moved.Middle_Y()}}, Vertex{{to_x, depth_y}}};
  return leader;
}

std::vector<std::vector<Item>> Collect_Items(const cadhost::Drawing& drawing,
                                             const std::vector<ColumnBand>& columns,
                                             std::vector<std::vector<Placed>>& obstacles) {
  std::vector<std::vector<Item>> items(columns.size());
  obstacles.assign(columns.size(), {});
  for (std::size_t i = 0; i < drawing.model_space.size(); ++i) {
    const cadhost::Entity& entity = drawing.model_space[i];
    if (const auto* text = std::get_if<cadhost::Text>(&entity)) {
      if (text->text.empty()) continue;
      const Box box = Text_Box(*text, drawing);
      if (const auto column = Column_Of(box, columns)) items[*column].push_back({i, box, box.Middle_Y()});
    } else if (const auto* insert = std::get_if<cadhost::BlockRef>(&entity)) {
      // A symbol marks its depth in the column; the texts make room for it.
      const std::optional<Box> box = Block_Box(drawing, *insert);
      if (!box) continue;
      if (const auto column = Column_Of(*box, columns)) obstacles[*column].push_back({*box, false});
    }
  }
  return items;
}

// Pieces of one segment outside every box, as parameter ranges along it.
std::vector<std::pair<double, double>> Outside_Ranges(Point a, Point b, const std::vector<Box>& boxes) {
  std::vector<std::pair<double, double>> inside;
  for (const Box& box : boxes) {
    double t0 = 0, t1 = 1;
    const double d[2] = {b.x - a.x, b.y - a.y};
    const double lo[2] = {box.left - a.x, box.bottom - a.y};
    const double hi[2] = {box.right - a.x, box.top - a.y};
    bool hit = true;
    for (int k = 0; k < 2 && hit; ++k) {
      if (std::abs(d[k]) < 1e-12) {
        hit = lo[k] < 0 && 0 < hi[k];
        continue;
      }
      double e0 = lo[k] / d[k], e1 = hi[k] / d[k];
      if (e0 > e1) std::swap(e0, e1);
      t0 = std::max(t0, e0);
      t1 = std::min(t1, e1);
      hit = t0 < t1;
    }
    if (hit) inside.emplace_back(t0, t1);
  }
  std::sort(inside.begin(), inside.end());
  std::vector<std::pair<double, double>> outside;
  double from = 0;
  for (const auto& [t0, t1] : inside) {
    if (t0 > from + 1e-9) outside.emplace_back(from, t0);
    from = std::max(from, t1);
  }
  if (from < 1 - 1e-9) outside.emplace_back(from, 1.0);
  return outside;
}

Vertex At(const Vertex& a, const Vertex& b, double t) {
  Vertex v;
  v.p = {a.p.x + (b.p.x - a.p.x) * t, a.p.y + (b.p.y - a.p.y) * t};
  v.start_width = a.start_width + (a.end_width - a.start_width) * t;
  v.end_width = a.end_width;
  return v;
}

// The parts of an open polyline outside the boxes, each keeping its vertices' widths.
std::vector<std::vector<Vertex>> Split_Outside(const VertexList& vertices, const std::vector<Box>& boxes) {
  std::vector<std::vector<Vertex>> pieces;
  bool open = false;
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
    const Vertex a = vertices[i];
    const Vertex b = vertices[i + 1];
    const auto ranges = Outside_Ranges(a.p, b.p, boxes);
    if (ranges.empty()) open = false;
    for (const auto& [t0, t1] : ranges) {
      if (!open || t0 > 1e-9) pieces.push_back({At(a, b, t0)});
      if (t1 >= 1 - 1e-9) {
        pieces.back().push_back(b);
        open = true;
      } else {
        pieces.back().push_back(At(a, b, t1));
        open = false;
      }
    }
  }
  return pieces;
}

// The vertices of every point file the lines step draws from, as it maps them.
std::vector<std::vector<Point>> Profile_Line_Points(const context::Context& ctx) {
  std::vector<std::string> extensions{".-kw"};
  for (int n = 0; n < 10; ++n) extensions.push_back(".-d" + std::to_string(n));
  for (int n = 0; n < 5; ++n) extensions.push_back(".-f" + std::to_string(n));
  std::vector<std::vector<Point>> lines;
  const double x0 = ctx.profile.origin_x, y0 = ctx.profile.origin_y;
  for (const std::string& extension : extensions) {
    const std::optional<data::PointFile> file = data::Read_Point_File(data::Sibling_File(ctx, extension));
    if (!file || file->points.size() < 2) continue;
    std::vector<Point> points;
    for (const data::ProfilePoint& p : file->points) {
      points.push_back(
          {Distance_To_X(ctx.profile, x0, p.distance), Elevation_To_Y(ctx.profile, y0, p.elevation)});
    }
    lines.push_back(std::move(points));
  }
  return lines;
}

bool Drawn_From(const cadhost::LwPolyline& line, const std::vector<std::vector<Point>>& files) {
  return std::any_of(files.begin(), files.end(), [&](const std::vector<Point>& points) {
    return points.size() == line.vertices.size() &&
           std::equal(points.begin(), points.end(), line.vertices.begin(),
                      [](const Point& p, const Vertex& v) { return p == v.p; });
  });
}

}  // namespace

std::vector<ColumnBand> Find_Column_Bands(const context::Context& ctx, const cadhost::Drawing& drawing) {
  std::vector<ColumnBand> columns;
  for (int hole = 0; hole < ctx.boreholes.Hole_Count(); ++hole) {
    const auto at = Find_Hole_Coordinates(ctx, ctx.profile.origin_x, ctx.profile.origin_y, hole);
    if (!at) continue;
    const double top = at->Y_Top(), bottom = at->Y_Bottom();
    if (!std::isfinite(top) || !std::isfinite(bottom)) continue;
    ColumnBand column{
        at->x,
        {at->x - kColumnHalfWidth, std::min(top, bottom), at->x + kColumnHalfWidth, std::max(top, bottom)}};
    for (const cadhost::Entity& entity : drawing.model_space) {
      const auto* line = std::get_if<cadhost::LwPolyline>(&entity);
      if (!line || !Belongs_To_Column(*line, column)) continue;
      const Extent e = Extent_Of(*line);
      column.box.left = std::min(column.box.left, e.x_min);
      column.box.right = std::max(column.box.right, e.x_max);
    }
    columns.push_back(column);
  }
  return columns;
}

std::vector<Box> Place_Column_Texts(cadhost::Document& doc, const std::vector<ColumnBand>& columns) {
  cadhost::Drawing& drawing = doc.Data();
  std::vector<std::vector<Placed>> placed;
  std::vector<std::vector<Item>> items = Collect_Items(drawing, columns, placed);
  std::vector<cadhost::LwPolyline> leaders;
  std::vector<Box> taken;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // From the top of the column down; beside one another, left to right.
    std::stable_sort(items[c].begin(), items[c].end(), [](const Item& a, const Item& b) {
      return a.depth_y != b.depth_y ? a.depth_y > b.depth_y : a.box.left < b.box.left;
    });
    for (const Item& item : items[c]) {
      const double move = Least_Move(item.box, placed[c]);
      const Box moved = item.box.Moved(move);
      placed[c].push_back({moved, true});
      taken.push_back(moved);
      if (move == 0) continue;
      auto& text = std::get<cadhost::Text>(drawing.model_space[item.index]);
      text.insertion.y += move;
      text.alignment_point.y += move;
      if (std::abs(move) > text.height) leaders.push_back(Leader_For(text, moved, item.depth_y, columns[c]));
    }
  }
  for (cadhost::LwPolyline& leader : leaders) doc.Add_Entity(std::move(leader), false);
  return taken;
}

void Break_Profile_Lines(const context::Context& ctx, cadhost::Document& doc, const std::vector<Box>& boxes) {
  const std::vector<std::vector<Point>> files = Profile_Line_Points(ctx);
  if (files.empty() || boxes.empty()) return;
  cadhost::EntityList& space = doc.Data().model_space;
  std::vector<cadhost::LwPolyline> added;
  // Lines wholly covered are dropped as the space is compacted in one pass: erasing each one on
  // its own would move every entity after it.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < space.size(); ++i) {
    auto* line = std::get_if<cadhost::LwPolyline>(&space[i]);
    if (line && !line->closed && Drawn_From(*line, files)) {
      std::vector<std::vector<Vertex>> pieces = Split_Outside(line->vertices, boxes);
      std::erase_if(pieces, [](const std::vector<Vertex>& piece) { return piece.size() < 2; });
      if (pieces.empty()) continue;
      for (std::size_t k = 1; k < pieces.size(); ++k) {
        cadhost::LwPolyline piece = *line;
        piece.props.handle.clear();
        piece.vertices = pieces[k];
        added.push_back(std::move(piece));
      }
      line->vertices = pieces[0];
    }
    if (kept != i) space[kept] = std::move(space[i]);
    ++kept;
  }
  space.erase(space.begin() + static_cast<std::ptrdiff_t>(kept), space.end());
  for (cadhost::LwPolyline& piece : added) doc.Add_Entity(std::move(piece), false);
}

void Tidy_Columns(context::Context& ctx) {
  if (!ctx.controls.Has(kPlaceColumnTextsBox) || !ctx.controls.Checked(kPlaceColumnTextsBox)) return;
  if (!ctx.session.acad_doc) return;
  cadhost::Document& doc = *ctx.session.acad_doc;
  context::Run_Step(ctx, "Tidy_Columns", [&] {
    const std::vector<ColumnBand> columns = Find_Column_Bands(ctx, doc.Data());
    std::vector<Box> boxes = Place_Column_Texts(doc, columns);
    for (Box& box : boxes) box = box.Grown(kTextGap);
    for (const ColumnBand& column : columns) boxes.push_back(column.box.Grown(kLineGap));
    Break_Profile_Lines(ctx, doc, boxes);
  });
}

}  // namespace vever::draw
