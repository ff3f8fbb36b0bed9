#pragma once
// HATCH records: polyline and edge boundary loops (lines, arcs, ellipse arcs, splines as their
// control polygon) and pattern definition lines.
#include "cadhost/dxf/dxf_record_stream.h"
#include "cadhost/model/drawing.h"

namespace vever::cadhost {

// The HATCH at the stream's record; the stream stays on it.
Hatch Read_Dxf_Hatch(DxfRecordStream& in, EntityProps props);

}  // namespace vever::cadhost
