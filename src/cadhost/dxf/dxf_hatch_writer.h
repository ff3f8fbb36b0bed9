#pragma once
// HATCH records: polyline boundary loops and custom pattern lines.
#include <cstdint>

#include "cadhost/dxf/dxf_entity_writer.h"
#include "cadhost/dxf/dxf_tag_writer.h"
#include "cadhost/model/drawing.h"

namespace vever::cadhost {

void Write_Dxf_Hatch(DxfTagWriter& tags, const Hatch& e, std::uint64_t handle, DxfOwner owner);

}  // namespace vever::cadhost
