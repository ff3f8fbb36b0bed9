#pragma once
// Entities of a DXF write: one function per entity type over the tag writer, each starting with
// the part every entity shares.
#include <cstdint>

#include "cadhost/dxf/dxf_handles.h"
#include "cadhost/dxf/dxf_tag_writer.h"
#include "cadhost/model/drawing.h"

namespace vever::cadhost {

// Who owns an entity in the file: its block record, and whether that is paper space.
struct DxfOwner {
  std::uint64_t handle = 0;
  bool paper = false;
};

// One entity under `handle`. The VERTEX and SEQEND records of a 2D polyline take the next free
// handles of `free`.
void Write_Dxf_Entity(DxfTagWriter& tags, const Entity& entity, std::uint64_t handle, DxfOwner owner,
                      FreeHandles& free);
// How many free handles Write_Dxf_Entity takes for the records of the entity beyond its own.
std::size_t Sub_Entity_Handles(const Entity& entity);

// What every entity record starts with: type, handle, owner, then layer, linetype, colour and
// linetype scale where they differ from the defaults.
void Write_Dxf_Entity_Common(DxfTagWriter& tags, std::string_view type, const EntityProps& props,
                             std::uint64_t handle, DxfOwner owner);

}  // namespace vever::cadhost
