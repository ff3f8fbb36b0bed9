#pragma once
#include <optional>
#include <string>

#include "cadhost/drawing.h"

namespace vever::cadhost {

struct EntityPick {
  std::string handle;              // the picked entity of model space
  Point point;                     // where the user picked
};

// Who answers picks: the drawing window, the command line's scripted queue, or a test.
class PickSource {
 public:
  virtual ~PickSource() = default;
  // nullopt when the user cancels.
  virtual std::optional<Point> Pick_Point(const std::string& prompt) = 0;
  virtual std::optional<EntityPick> Pick_Entity(const std::string& prompt, const Drawing& drawing) = 0;
  virtual void Bring_To_Front(const std::string& caption) = 0;
};

// The entity of model space nearest to the point within the tolerance (the last drawn on a tie);
// nullopt when there is none. Used by scripted picks.
std::optional<std::string> Find_Nearest_Entity(const Drawing& drawing, Point point, double tolerance);

}  // namespace vever::cadhost
