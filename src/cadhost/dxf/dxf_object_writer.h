#pragma once
// The OBJECTS section of a DXF write: the root dictionary, the (empty) group dictionary, and the
// layout dictionary with the model and paper LAYOUT objects that R2000 readers require.
#include "cadhost/dxf/dxf_tag_writer.h"
#include "cadhost/dxf/dxf_write_plan.h"

namespace vever::cadhost {

void Write_Dxf_Objects(DxfTagWriter& tags, const DxfFixedHandles& fixed);

}  // namespace vever::cadhost
