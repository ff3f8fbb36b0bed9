#include "render/scene.h"

#include <algorithm>
#include <cmath>

#include "base/text_codec.h"
#include "render/text_layout.h"

namespace vever::render {
namespace {

template <typename T, typename Table>
void Fill_Index(std::unordered_map<std::string, const T*>& index, const Table& table) {
  for (const T& item : table) index.emplace(base::To_Lower_Ascii(item.name), &item);
}

template <typename T>
const T* Look_Up(const std::unordered_map<std::string, const T*>& index, std::string_view name) {
  auto it = index.find(base::To_Lower_Ascii(name));
  return it == index.end() ? nullptr : it->second;
}

double Width_Of(double w) { return std::isfinite(w) ? std::fabs(w) : 0; }

// Straight wide segments add their four corners; arcs their points grown by the half width.
Box Vertices_Box(const std::vector<cadhost::Vertex>& vertices, bool closed) {
  Box box;
  const size_t n = vertices.size();
  std::vector<QPointF> arc;
  for (size_t i = 0; i < n; ++i) {
    const cadhost::Vertex& v = vertices[i];
    box.Add(To_Q(v.p));
    if (!closed && i + 1 == n) break;
    const cadhost::Point& next = vertices[(i + 1) % n].p;
    const double w0 = Width_Of(v.start_width) / 2, w1 = Width_Of(v.end_width) / 2;
    const double dx = next.x - v.p.x, dy = next.y - v.p.y, chord = std::hypot(dx, dy);
    if (v.bulge == 0 || chord == 0) {
      if ((w0 > 0 || w1 > 0) && chord > 0) {
        const double nx = -dy / chord, ny = dx / chord;
        for (double side : {-1.0, 1.0}) {
          box.Add(v.p.x + side * nx * w0, v.p.y + side * ny * w0);
          box.Add(next.x + side * nx * w1, next.y + side * ny * w1);
        }
      }
      continue;
    }
    arc.clear();
    Append_Bulge_Points(To_Q(v.p), To_Q(next), v.bulge, std::max(chord * kBoxTolerance, 1e-9), arc);
    Box arc_box;
    arc_box.Add(To_Q(v.p));
    for (const QPointF& p : arc) arc_box.Add(p);
    arc_box.Grow(std::max(w0, w1));
    box.Add(arc_box);
  }
  return box;
}

struct BoxOf {
  Scene& scene;

  Box operator()(const cadhost::Text& text) const {
    if (text.text.empty()) return {};
    const TextLayout& layout = scene.Text_Layout(text);
    return Transformed_Box(Box_Of_Rect(layout.glyph_box), layout.glyph_to_local);
  }
  Box operator()(const cadhost::LwPolyline& p) const { return Vertices_Box(p.vertices, p.closed); }
  Box operator()(const cadhost::Polyline2d& p) const { return Vertices_Box(p.vertices, p.closed); }
  Box operator()(const cadhost::Hatch& hatch) const {
    Box box;
    for (const cadhost::HatchLoop& loop : hatch.loops) {
      Box loop_box;
      for (const cadhost::Point& p : loop.points) loop_box.Add(To_Q(p));
      const double size = loop_box.Valid() ? std::max(loop_box.max_x - loop_box.min_x, loop_box.max_y - loop_box.min_y) : 0;
      for (const QPointF& p : Flatten_Loop(loop, std::max(size * kBoxTolerance, 1e-9))) box.Add(p);
    }
    return box;
  }
  Box operator()(const cadhost::BlockRef& ref) const {
    const cadhost::BlockDef* block = scene.Find_Block(ref.block_name);
    if (!block) return {};
    return Transformed_Box(scene.Block_Box(*block), Insert_Transform(ref, *block));
  }
  Box operator()(const cadhost::Line& line) const {
    Box box;
    box.Add(To_Q(line.start));
    box.Add(To_Q(line.end));
    return box;
  }
  Box operator()(const cadhost::Circle& circle) const {
    Box box;
    box.Add(circle.center.x - circle.radius, circle.center.y - circle.radius);
    box.Add(circle.center.x + circle.radius, circle.center.y + circle.radius);
    return box;
  }
  Box operator()(const cadhost::Arc& arc) const {
    std::vector<QPointF> points;
    const double end = Unwound_Arc_End(arc.start_angle, arc.end_angle, false);
    Append_Arc_Points(To_Q(arc.center), arc.radius, arc.start_angle, end, std::max(arc.radius * kBoxTolerance, 1e-9),
                      points);
    Box box;
    for (const QPointF& p : points) box.Add(p);
    return box;
  }
  Box operator()(const cadhost::Solid& solid) const {
    Box box;
    for (const cadhost::Point& p : solid.corners) box.Add(To_Q(p));
    return box;
  }
  Box operator()(const cadhost::PointEntity& point) const {
    Box box;
    box.Add(To_Q(point.location));
    return box;
  }
  Box operator()(const cadhost::UnknownEntity&) const { return {}; }
};

}  // namespace

Scene::Scene(const cadhost::Drawing& drawing) : drawing_(drawing) {
  Fill_Index(layers_, drawing.layers);
  Fill_Index(linetypes_, drawing.linetypes);
  Fill_Index(blocks_, drawing.blocks);
}

const cadhost::Layer* Scene::Find_Layer(std::string_view name) const { return Look_Up(layers_, name); }
const cadhost::Linetype* Scene::Find_Linetype(std::string_view name) const { return Look_Up(linetypes_, name); }
const cadhost::BlockDef* Scene::Find_Block(std::string_view name) const { return Look_Up(blocks_, name); }

const Box& Scene::Entity_Box(const cadhost::Entity& entity) {
  auto it = entity_boxes_.find(&entity);
  if (it == entity_boxes_.end()) it = entity_boxes_.emplace(&entity, std::visit(BoxOf{*this}, entity)).first;
  return it->second;
}

Box Scene::Block_Box(const cadhost::BlockDef& block) {
  auto cached = block_boxes_.find(&block);
  if (cached != block_boxes_.end()) return cached->second;
  if (!Enter_Block(block)) return {};
  Box box;
  for (const cadhost::Entity& entity : block.entities) box.Add(Entity_Box(entity));
  Leave_Block();
  block_boxes_[&block] = box;
  return box;
}

const TextLayout& Scene::Text_Layout(const cadhost::Text& text) {
  auto it = text_layouts_.find(&text);
  if (it == text_layouts_.end()) it = text_layouts_.emplace(&text, Layout_Text(text, drawing_)).first;
  return it->second;
}

std::uint64_t Scene::Expanded_Count(const std::vector<cadhost::Entity>& entities) {
  constexpr std::uint64_t kCap = std::uint64_t{1} << 60;  // no sum of two capped counts overflows
  std::uint64_t count = 0;
  for (const cadhost::Entity& entity : entities) {
    count = std::min(count + 1, kCap);
    const auto* ref = std::get_if<cadhost::BlockRef>(&entity);
    const cadhost::BlockDef* block = ref ? Find_Block(ref->block_name) : nullptr;
    if (!block) continue;
    auto cached = expanded_counts_.find(block);
    if (cached == expanded_counts_.end()) {
      std::uint64_t inside = 0;
      if (Enter_Block(*block)) {
        inside = Expanded_Count(block->entities);
        Leave_Block();
      }
      cached = expanded_counts_.emplace(block, inside).first;
    }
    count = std::min(count + cached->second, kCap);
  }
  return count;
}

std::string Too_Many_Entities_Message(std::uint64_t limit) {
  return "the drawing's block references expand to more than " + std::to_string(limit) +
         " entities; it is not drawn whole";
}

bool Scene::Enter_Block(const cadhost::BlockDef& block) {
  if (static_cast<int>(open_blocks_.size()) >= kMaxBlockDepth) return false;
  if (std::find(open_blocks_.begin(), open_blocks_.end(), &block) != open_blocks_.end()) return false;
  open_blocks_.push_back(&block);
  return true;
}

QTransform Insert_Transform(const cadhost::BlockRef& ref, const cadhost::BlockDef& block) {
  const double c = std::cos(ref.rotation), s = std::sin(ref.rotation);
  return QTransform::fromTranslate(-block.base.x, -block.base.y) * QTransform(ref.x_scale, 0, 0, ref.y_scale, 0, 0) *
         QTransform(c, s, -s, c, 0, 0) * QTransform::fromTranslate(ref.insertion.x, ref.insertion.y);
}

}  // namespace vever::render
