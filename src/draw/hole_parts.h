#pragma once
// Holes drawn in parts on several threads: each part into a branch of the drawing with a context
// of its own, the parts then taken back in hole order. The drawing, its handles, the diagnostics
// and the messages are those of drawing the holes one after another.
#include <functional>

#include "context/context.h"

namespace vever::draw {

using DrawHole = std::function<void(context::Context& ctx, int hole)>;

// Holes first to last (inclusive), each by draw_hole, which must draw into ctx's session only
// and read nothing another hole of the same run writes. `threads` 0 takes as many as base::Threads_For_Work
// gives; a small set of holes, one thread or no open drawing draws them here one by one. A part that asked a
// question, failed or cannot be taken back as drawn is drawn again here, with every hole after it.
void Draw_Holes_In_Parts(context::Context& ctx, int first, int last, const DrawHole& draw_hole,
                         int threads = 0);

// Holes from which parts pay for their set-up, and the most threads used.
constexpr int kHolesInPartsFrom = 48;
constexpr int kMostHoleThreads = 8;

}  // namespace vever::draw
