#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "cadhost/model/drawing.h"

namespace vever::cadhost {

struct EntityPick {
  std::string handle;  // the picked entity of model space; empty: nothing was there
  Point point;         // where the user picked
};

// Who answers picks: the drawing window, the command line's scripted queue, or a test.
class PickSource {
 public:
  virtual ~PickSource() = default;
  // nullopt when the user cancels; an entity pick with an empty handle when nothing was there.
  virtual std::optional<Point> Pick_Point(const std::string& prompt) = 0;
  virtual std::optional<EntityPick> Pick_Entity(const std::string& prompt, const Drawing& drawing) = 0;
  virtual void Bring_To_Front(const std::string& caption) = 0;
};

// The entity of model space nearest to the point within the tolerance (the last drawn on a tie);
// nullopt when there is none. Used by scripted picks.
std::optional<std::string> Find_Nearest_Entity(const Drawing& drawing, Point point, double tolerance);

// Distance from the point to what the entity draws (0 inside a text's box, a block reference's
// distance to its contents); nullopt for entities without geometry.
std::optional<double> Distance_To_Entity(const Drawing& drawing, const Entity& entity, Point point);

// Picks answered from a queue: the command line's --pick and the tests. A point pick takes the
// next point; an entity pick takes the entity nearest to the next point within 2 drawing units
// (a miss when there is none). A "cancel" entry or an empty queue cancels.
class ScriptedPickSource : public PickSource {
 public:
  static constexpr double kEntityTolerance = 2.0;

  void Queue_Point(Point p) { queue_.push_back(p); }
  void Queue_Cancel() { queue_.push_back(std::nullopt); }
  bool Empty() const { return queue_.empty(); }

  std::optional<Point> Pick_Point(const std::string& prompt) override;
  std::optional<EntityPick> Pick_Entity(const std::string& prompt, const Drawing& drawing) override;
  void Bring_To_Front(const std::string& caption) override { front_captions.push_back(caption); }

  std::vector<std::string> prompts;         // every prompt asked, in order
  std::vector<std::string> front_captions;  // every window brought to the front

 private:
  std::optional<std::optional<Point>> Next();
  std::deque<std::optional<Point>> queue_;
};

}  // namespace vever::cadhost
