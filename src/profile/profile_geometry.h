#pragma once
// Checks shared by the frame and the profile lines: a broken scale or a mistyped number fails the
// step that needs it instead of reaching the drawing.
#include <optional>
#include <string>

#include "context/context.h"

namespace vever::profile {

// The whole part of an extent that a drawing loop walks; nullopt (with a diagnostic) when the
// extent is not finite or too large to draw, so a broken scale can never hang a command.
std::optional<long long> Loop_Extent(context::Context& ctx, double extent, const char* step);

// The whole text as a number (blanks around allowed); throws naming the text otherwise.
double Required_Number(const std::string& text, const char* what);

}  // namespace vever::profile
