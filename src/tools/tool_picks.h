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

std::optional<cadhost::EntityObject> Pick_Entity(context::Context& ctx, const std::string& prompt,
                                                 const char* step);

}  // namespace vever::tools
