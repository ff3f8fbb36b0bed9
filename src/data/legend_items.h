#pragma once
// Which point symbols (samples, standard penetration, stable water level) the holes use.
#include "context/context.h"

namespace vever::data {

// Rebuilds hole_legend_items from the holes' ".-l", ".-q" and ".-o" files; failures are ignored.
void Scan_Legend_Items(context::Context& ctx);

}  // namespace vever::data
