/*
 * Looks up a drawing's tables by name without regard to ASCII case and keeps what is costly to
 * work out. A value is made on first request and returned from its container afterwards: boxes,
 * layouts and block sizes are keyed by address in the drawing, outlines by font and glyph index.
 * The stack of open blocks is shared by drawing and counting, which both enter a block before they
 * follow it.
 */
#include "render/scene.h"

#include <algorithm>

#include "base/text_codec.h"
#include "render/text_layout.h"

namespace vever::render {
namespace {

template <typename T, typename Table>
void Fill_Index(std::unordered_map<std::string, const T*>& index, const Table& table) {
  // emplace does not overwrite, so of names that differ in case alone the first in the table wins.
  // The pointers lead into the table itself.
  for (const T& item : table) index.emplace(base::To_Lower_Ascii(item.name), &item);
}

template <typename T>
const T* Look_Up(const std::unordered_map<std::string, const T*>& index, std::string_view name) {
  auto it = index.find(base::To_Lower_Ascii(name));
  return it == index.end() ? nullptr : it->second;
}

// A glyph position as the painter hands it to a font engine: in 64ths of a pixel, cut toward zero.
QPointF On_Font_Grid(const QPointF& p) {
  const auto snap = [](double v) { return static_cast<int>(v * 64) / 64.0; };
  return {snap(p.x()), snap(p.y())};
}

}  // namespace

Scene::Scene(const cadhost::Drawing& drawing) : drawing_(drawing), geometry_(drawing) {
  Fill_Index(layers_, drawing.layers);
  Fill_Index(linetypes_, drawing.linetypes);
}

const cadhost::Layer* Scene::Find_Layer(std::string_view name) const { return Look_Up(layers_, name); }
const cadhost::Linetype* Scene::Find_Linetype(std::string_view name) const {
  return Look_Up(linetypes_, name);
}
const cadhost::BlockDef* Scene::Find_Block(std::string_view name) const { return geometry_.Find_Block(name); }

const Box& Scene::Entity_Box(const cadhost::Entity& entity) {
  auto it = entity_boxes_.find(&entity);
  // References handed out stay valid as the map grows, since an unordered_map does not move its
  // elements.
  if (it == entity_boxes_.end()) it = entity_boxes_.emplace(&entity, geometry_.Entity_Box(entity)).first;
  return it->second;
}

const TextLayout& Scene::Text_Layout(const cadhost::Text& text) {
  auto it = text_layouts_.find(&text);
  if (it == text_layouts_.end()) it = text_layouts_.emplace(&text, Layout_Text(text, drawing_)).first;
  return it->second;
}

QPainterPath Scene::Run_Outline(const QGlyphRun& run) {
  const QRawFont font = run.rawFont();
  auto face = std::find_if(glyph_outlines_.begin(), glyph_outlines_.end(),
                           [&](const auto& kept) { return kept.first == font; });
  if (face == glyph_outlines_.end()) face = glyph_outlines_.insert(face, {font, {}});
  QPainterPath outline;
  outline.setFillRule(Qt::WindingFill);
  const QList<quint32> glyphs = run.glyphIndexes();
  const QList<QPointF> positions = run.positions();
  for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
    auto glyph = face->second.find(glyphs[i]);
    if (glyph == face->second.end())
      glyph = face->second.emplace(glyphs[i], font.pathForGlyph(glyphs[i])).first;
    // The kept outline stays at the origin and a moved copy goes into the run, so one outline
    // serves any position.
    outline.addPath(glyph->second.translated(On_Font_Grid(positions[i])));
  }
  return outline;
}

std::uint64_t Scene::Expanded_Count(const cadhost::EntityList& entities) {
  constexpr std::uint64_t kCap = std::uint64_t{1} << 60;  // no sum of two capped counts overflows
  std::uint64_t count = 0;
  for (const cadhost::Entity& entity : entities) {
    count = std::min(count + 1, kCap);
    const auto* ref = std::get_if<cadhost::BlockRef>(&entity);
    const cadhost::BlockDef* block = ref ? Find_Block(ref->block_name) : nullptr;
    if (!block) continue;
    auto cached = expanded_counts_.find(block);
    if (cached == expanded_counts_.end()) {
      // A block that cannot be entered adds nothing beyond its reference. For two references to a
      // block of three lines the count goes 1, 4, 5, 8, and the second three come from the cache.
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
  // On refusal nothing is pushed, so Leave_Block may follow a true result and no other.
  if (static_cast<int>(open_blocks_.size()) >= kMaxBlockDepth) return false;
  if (std::find(open_blocks_.begin(), open_blocks_.end(), &block) != open_blocks_.end()) return false;
  open_blocks_.push_back(&block);
  return true;
}

QTransform Insert_Transform(const cadhost::BlockRef& ref, const cadhost::BlockDef& block) {
  return To_Q(cadhost::Insert_Affine(ref, block));
}

}  // namespace vever::render
