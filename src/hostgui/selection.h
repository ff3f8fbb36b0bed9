#pragma once
// The entities selected in the drawing window, by handle: a click takes the entity under the
// cursor (the entity pick's rule), a window takes those inside it, a crossing window those it
// touches.
#include <cstddef>
#include <set>
#include <vector>

#include "cadhost/model/drawing.h"
#include "cadhost/model/drawing_history.h"
#include "cadhost/model/plane.h"

namespace vever::hostgui {

class Selection {
 public:
  const std::set<cadhost::HandleKey>& Handles() const { return handles_; }
  bool Empty() const { return handles_.empty(); }
  std::size_t Count() const { return handles_.size(); }
  bool Contains(const cadhost::Entity& entity) const;

  void Clear() { handles_.clear(); }
  // The entity nearest to the point within the tolerance; `add` keeps the others (a click on
  // nothing then changes nothing), otherwise it replaces them. False when nothing is there.
  bool Pick(const cadhost::Drawing& drawing, cadhost::Point point, double tolerance, bool add);
  // The entities whose box lies inside the window (crossing: whose box meets it).
  void Window(const cadhost::Drawing& drawing, const cadhost::Box& window, bool crossing, bool add);
  // Forgets what the drawing no longer holds (after an undo, say).
  void Keep_Existing(const cadhost::Drawing& drawing);
  // The selected entities of model space, in draw order.
  std::vector<const cadhost::Entity*> Entities(const cadhost::Drawing& drawing) const;

 private:
  std::set<cadhost::HandleKey> handles_;
};

}  // namespace vever::hostgui
