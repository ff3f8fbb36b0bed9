#pragma once
// Picks of the drafting tools: the CAD window is brought to the front by the application's
// caption first; a cancelled or failed pick is a value, recorded as a diagnostic.
#include <optional>
#include <string>

#include "cadhost/automation/automation.h"
#include "context/context.h"

namespace vever::tools {

void Bring_Cad_To_Front(context::Context& ctx);

std::optional<cadhost::Point> Pick_Point(context::Context& ctx, const std::string& prompt, const char* step);

// The picked entity, or none; `missed` tells a pick made where nothing is from a cancelled pick
// or one that could not be made.
struct EntityPickResult {
  std::optional<cadhost::EntityObject> entity;
  bool missed = false;
};

EntityPickResult Pick_Entity(context::Context& ctx, const std::string& prompt, const char* step);

}  // namespace vever::tools
