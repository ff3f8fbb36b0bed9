#pragma once
// Point symbols of a hole inserted from the support-block folder: samples (.-o) and standard
// penetration tests (.-q).
#include <string>
#include <string_view>

#include "context/context.h"

namespace vever::borehole {

void Draw_Samples(context::Context& ctx, double x0, double y0, int hole);
void Draw_SPT(context::Context& ctx, double x0, double y0, int hole);

// The block file name of a sample kind, the kind taken as written ("" and "1" give QYA2.dwg).
std::string Sample_Block_File(std::string_view kind);

}  // namespace vever::borehole
