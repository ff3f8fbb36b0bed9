/*
 * Holds the selection as a set of handles and finds the entities again by walking model space when
 * they are asked for. No entity pointer is stored, so the drawing may change between calls;
 * Keep_Existing then drops the handles that no longer match.
 */
#include "hostgui/selection.h"

#include "cadhost/automation/pick_source.h"
#include "cadhost/model/entity_geometry.h"

namespace vever::hostgui {

using cadhost::Handle_Of;

namespace {

// Edges count as inside, so a box equal to the window is taken.
bool Inside(const cadhost::Box& box, const cadhost::Box& window) {
  return box.min_x >= window.min_x && box.max_x <= window.max_x && box.min_y >= window.min_y &&
         box.max_y <= window.max_y;
}

// Compares boxes, not shapes: a slanted line can be taken when only a corner of its box overlaps
// the window.
bool Meets(const cadhost::Box& box, const cadhost::Box& window) {
  return box.min_x <= window.max_x && box.max_x >= window.min_x && box.min_y <= window.max_y &&
         box.max_y >= window.min_y;
}

}  // namespace

bool Selection::Contains(const cadhost::Entity& entity) const { return handles_.contains(Handle_Of(entity)); }

bool Selection::Pick(const cadhost::Drawing& drawing, cadhost::Point point, double tolerance, bool add) {
  const auto nearest = cadhost::Find_Nearest_Entity(drawing, point, tolerance);
  // Cleared before the test for a hit, so a plain click on nothing empties the selection.
  if (!add) handles_.clear();
  if (!nearest) return false;
  handles_.insert(*nearest);
  return true;
}

void Selection::Window(const cadhost::Drawing& drawing, const cadhost::Box& window, bool crossing, bool add) {
  if (!add) handles_.clear();
  cadhost::DrawingGeometry geometry(drawing);
  for (const cadhost::Entity& entity : drawing.model_space) {
    const cadhost::Box box = geometry.Entity_Box(entity);
    // An entity without a valid box cannot be selected by a window.
    if (box.Valid() && (crossing ? Meets(box, window) : Inside(box, window)))
      handles_.insert(Handle_Of(entity));
  }
}

void Selection::Keep_Existing(const cadhost::Drawing& drawing) {
  if (handles_.empty()) return;
  std::set<cadhost::HandleKey> kept;
  for (const cadhost::Entity& entity : drawing.model_space)
    if (Contains(entity)) kept.insert(Handle_Of(entity));
  handles_ = std::move(kept);
}

// The pointers lead into the given drawing's model space and last only until that changes.
std::vector<const cadhost::Entity*> Selection::Entities(const cadhost::Drawing& drawing) const {
  std::vector<const cadhost::Entity*> entities;
  if (handles_.empty()) return entities;
  for (const cadhost::Entity& entity : drawing.model_space)
    if (Contains(entity)) entities.push_back(&entity);
  return entities;
}

}  // namespace vever::hostgui
