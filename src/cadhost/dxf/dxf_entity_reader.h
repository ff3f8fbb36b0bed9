#pragma once
// Entities of a DXF read: one parser per entity type, over the record's tags.
#include <optional>

#include "cadhost/dxf/dxf_record_stream.h"
#include "cadhost/model/drawing.h"

namespace vever::cadhost {

// The entity at the stream's record, read and moved past with its VERTEX records up to SEQEND
// (or the ATTRIBs of a block reference, which are not kept). nullopt for a record that is no
// entity on its own (a stray VERTEX, SEQEND or ATTRIB). `paper` is set when group 67 says paper
// space. A type this reader does not model is kept as an UnknownEntity.
std::optional<Entity> Read_Dxf_Entity(DxfRecordStream& in, bool& paper);

}  // namespace vever::cadhost
