/*
 * Finds the entity nearest to a point and answers picks from a queue. Each pick records its
 * prompt, takes one queue entry and, for an entity pick, searches model space around that point.
 */
#include "cadhost/automation/pick_source.h"

#include "cadhost/model/entity_geometry.h"

namespace vever::cadhost {

std::optional<double> Distance_To_Entity(const Drawing& drawing, const Entity& entity, Point point) {
  return DrawingGeometry(drawing).Distance_To(entity, point);
}

std::optional<std::string> Find_Nearest_Entity(const Drawing& drawing, Point point, double tolerance) {
  DrawingGeometry geometry(drawing);
  const Entity* nearest = nullptr;
  // Starting at the tolerance makes one comparison serve as both the limit and the search for the
  // nearest.
  double best = tolerance;
  for (const auto& entity : drawing.model_space) {
    const auto distance = geometry.Distance_To(entity, point);
    // "<=" lets the later of two equally near entities win: it is drawn on top.
    if (distance && *distance <= best) {
      best = *distance;
      nearest = &entity;
    }
  }
  if (!nearest) return std::nullopt;
  return Props_Of(*nearest).handle;
}

// The outer optional is empty when the queue has run out, the inner one when the entry is a queued
// cancel.
std::optional<std::optional<Point>> ScriptedPickSource::Next() {
  if (queue_.empty()) return std::nullopt;
  auto next = queue_.front();
  queue_.pop_front();
  return next;
}

std::optional<Point> ScriptedPickSource::Pick_Point(const std::string& prompt) {
  prompts.push_back(prompt);
  const auto next = Next();
  if (!next) return std::nullopt;
  return *next;
}

std::optional<EntityPick> ScriptedPickSource::Pick_Entity(const std::string& prompt, const Drawing& drawing) {
  prompts.push_back(prompt);
  const auto next = Next();
  if (!next || !*next) return std::nullopt;
  const Point at = **next;
  // A miss is still a pick: it uses up the entry and returns the point with an empty handle.
  return EntityPick{Find_Nearest_Entity(drawing, at, kEntityTolerance).value_or(""), at};
}

}  // namespace vever::cadhost
