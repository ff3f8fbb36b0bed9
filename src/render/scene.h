#pragma once
// A drawing's tables indexed by name and the boxes of its entities and blocks, for one render
// or extents pass.
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cadhost/model/drawing.h"
#include "render/geometry.h"
#include "render/render.h"
#include "render/text_layout.h"

namespace vever::render {

// Nested block references deeper than this are not followed (and a cycle never is).
using cadhost::kMaxBlockDepth;
// The default of RenderOptions::max_drawn_entities: the depth limit does not bound breadth.
constexpr std::uint64_t kMaxDrawnEntities = RenderOptions{}.max_drawn_entities;

class Scene {
 public:
  explicit Scene(const cadhost::Drawing& drawing);

  const cadhost::Drawing& Drawing() const { return drawing_; }
  const cadhost::Layer* Find_Layer(std::string_view name) const;
  const cadhost::Linetype* Find_Linetype(std::string_view name) const;
  const cadhost::BlockDef* Find_Block(std::string_view name) const;

  // The entity's box in its own coordinates, as the model's geometry gives it (the extents use
  // the same). Cached by address, so the drawing must not change while the scene lives.
  const Box& Entity_Box(const cadhost::Entity& entity);
  // Laid out once per scene: measuring a text costs more than drawing it.
  const TextLayout& Text_Layout(const cadhost::Text& text);

  // The run's glyph outlines at their positions, in the run's coordinates; each glyph outlined
  // once per scene.
  QPainterPath Run_Outline(const QGlyphRun& run);

  // True while `block` is being drawn or measured: entering it again would be a cycle.
  bool Enter_Block(const cadhost::BlockDef& block);
  void Leave_Block() { open_blocks_.pop_back(); }

  // The entities the list expands to through its block references (each reference counts, and
  // so does every entity it draws), saturating far past any budget; each block is counted once.
  std::uint64_t Expanded_Count(const cadhost::EntityList& entities);
  // The drawing budget of one pass: Spend is false once `limit` entities have been drawn.
  void Reset_Budget(std::uint64_t limit) {
    drawn_ = 0;
    budget_ = limit;
  }
  bool Spend() { return ++drawn_ <= budget_; }
  bool Budget_Exhausted() const { return drawn_ > budget_; }

 private:
  template <typename T>
  using Index = std::unordered_map<std::string, const T*>;

  const cadhost::Drawing& drawing_;
  Index<cadhost::Layer> layers_;
  Index<cadhost::Linetype> linetypes_;
  cadhost::DrawingGeometry geometry_;
  std::unordered_map<const cadhost::Text*, TextLayout> text_layouts_;
  std::unordered_map<const cadhost::Entity*, Box> entity_boxes_;
  std::vector<std::pair<QRawFont, std::unordered_map<quint32, QPainterPath>>> glyph_outlines_;
  std::vector<const cadhost::BlockDef*> open_blocks_;
  std::unordered_map<const cadhost::BlockDef*, std::uint64_t> expanded_counts_;
  std::uint64_t drawn_ = 0;
  std::uint64_t budget_ = kMaxDrawnEntities;
};

// The message of a drawing whose block references expand past the budget.
std::string Too_Many_Entities_Message(std::uint64_t limit);

// Block coordinates to the coordinates of the reference: base point onto the insertion point,
// scaled, then rotated.
QTransform Insert_Transform(const cadhost::BlockRef& ref, const cadhost::BlockDef& block);

// Draws the entities of the scene's drawing (see Render_Entities); a caller that also measured
// the drawing passes the same scene so texts are laid out once.
// Fails, having drawn what the budget allowed, when the drawing expands past
// options.max_drawn_entities.
base::Status Render_Scene(Scene& scene, const cadhost::EntityList& entities, QPainter& painter,
                          const QTransform& to_device, const RenderOptions& options);

}  // namespace vever::render
