#pragma once
#include <string>

#include "context/context.h"

namespace vever::borehole {

// The stable water level of a hole from the first line of its .-l file: the water line with its
// marker, the water elevation and the note.
void Draw_Water_Level(context::Context& ctx, double x0, double y0, const std::string& name, int hole);

}  // namespace vever::borehole
