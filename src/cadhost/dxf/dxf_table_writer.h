#pragma once
// The TABLES section of a DXF write: viewport, linetypes, layers, text styles, the fixed tables a
// reader expects (VIEW, UCS, APPID, DIMSTYLE) and the block records.
#include "cadhost/dxf/dxf_tag_writer.h"
#include "cadhost/dxf/dxf_write_plan.h"
#include "cadhost/model/drawing.h"

namespace vever::cadhost {

// What the active viewport shows when the file is opened.
struct DxfView {
  Point center{210, 148.5};
  double height = 297;
};

void Write_Dxf_Tables(DxfTagWriter& tags, const DxfWritePlan& plan, const DxfView& view);

}  // namespace vever::cadhost
