/*
 * Keeps one Scene between passes, so that the indexes, entity boxes and text layouts made for an
 * extents query can serve the render that follows. Both entry points check for a graphical
 * application before asking the cache for the scene, and go on with the reference it hands back.
 * That reference holds until the cache replaces or drops its scene.
 */
#include <QPainter>
#include <vector>

#include "render/render.h"
#include "render/scene.h"

namespace vever::render {
namespace {

// What the scene's indexes and caches point into: while none of it moved, they are valid.
std::vector<const void*> Fingerprint_Of(const cadhost::Drawing& d) {
  // Sizes are cast to pointers so that one vector comparison covers addresses and counts alike.
  return {&d,
          d.layers.data(),
          reinterpret_cast<const void*>(d.layers.size()),
          d.linetypes.data(),
          reinterpret_cast<const void*>(d.linetypes.size()),
          d.text_styles.data(),
          reinterpret_cast<const void*>(d.text_styles.size()),
          d.blocks.data(),
          reinterpret_cast<const void*>(d.blocks.size()),
          reinterpret_cast<const void*>(d.model_space.Storage_Id()),
          reinterpret_cast<const void*>(d.model_space.size())};
}

}  // namespace

struct RenderCache::State {
  std::vector<const void*> fingerprint;
  std::unique_ptr<Scene> scene;
};

RenderCache::RenderCache() : state_(std::make_unique<State>()) {}
RenderCache::~RenderCache() = default;

void RenderCache::Reset() {
  state_->scene.reset();
  state_->fingerprint.clear();
}

Scene& RenderCache::Scene_For(const cadhost::Drawing& drawing) {
  std::vector<const void*> fingerprint = Fingerprint_Of(drawing);
  if (!state_->scene || fingerprint != state_->fingerprint) {
    // The new scene is in place before its fingerprint is stored: if building it throws, the old
    // pair still belongs together.
    state_->scene = std::make_unique<Scene>(drawing);
    state_->fingerprint = std::move(fingerprint);
  }
  return *state_->scene;
}

base::Status Render_Drawing(const cadhost::Drawing& drawing, QPainter& painter, const QTransform& to_device,
                            const RenderOptions& options, RenderCache& cache) {
  if (!Ensure_Gui_Application()) return base::Status::Failure("no graphical application for rendering");
  return Render_Scene(cache.Scene_For(drawing), drawing.model_space, painter, to_device, options);
}

Extents Drawing_Extents(const cadhost::Drawing& drawing, RenderCache& cache) {
  if (!Ensure_Gui_Application()) return {};
  Scene& scene = cache.Scene_For(drawing);
  Box box;
  for (const cadhost::Entity& entity : drawing.model_space) box.Add(scene.Entity_Box(entity));
  // With nothing measured the box stays invalid and default extents are returned.
  return box.Valid() ? Extents{box.min_x, box.min_y, box.max_x, box.max_y, true} : Extents{};
}

}  // namespace vever::render
