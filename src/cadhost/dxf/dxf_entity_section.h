#pragma once
// The entities of the ENTITIES section, formatted in pieces on several threads and written in
// order: the same bytes as one pass, in a fraction of its time on a large drawing.
#include <cstddef>
#include <vector>

#include "cadhost/dxf/dxf_entity_writer.h"
#include "cadhost/dxf/dxf_handles.h"
#include "cadhost/dxf/dxf_tag_writer.h"
#include "cadhost/model/drawing.h"

namespace vever::cadhost {

// Entities of one owner; the first takes the plan's entity handle at first_index, the next the one
// after it.
struct DxfEntityRun {
  const EntityList* entities = nullptr;
  std::size_t first_index = 0;
  DxfOwner owner;
};

// The formatting threads for a drawing of `entities` entities: one for a small drawing, where
// starting threads costs more than it saves, else up to four as the machine has cores.
int Dxf_Entity_Threads(std::size_t entities);

// Writes the runs' entities in order. `free` gives the handles of the records beyond the entities
// (a 2D polyline's vertices) and stands after them on return, as after one pass.
void Write_Dxf_Entity_Runs(DxfTagWriter& tags, const std::vector<DxfEntityRun>& runs,
                           const HandlePlan& handles, FreeHandles& free, bool ansi_1252, int threads);

}  // namespace vever::cadhost
