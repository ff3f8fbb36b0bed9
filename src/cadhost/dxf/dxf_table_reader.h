#pragma once
// The TABLES section of a DXF read: layers, linetypes and text styles, the first of each name kept.
#include <string>
#include <vector>

#include "cadhost/dxf/dxf_names.h"
#include "cadhost/dxf/dxf_record_stream.h"
#include "cadhost/model/drawing.h"

namespace vever::cadhost {

class DxfTableReader {
 public:
  explicit DxfTableReader(DxfRecordStream& in) : in_(in) {}

  // One record of the section: TABLE, ENDTAB or an entry of the table open.
  void Read(const DxfRecord& record);
  // The tables into the drawing, with the standard entries (layer 0, ByBlock, ByLayer, Continuous,
  // Standard) a CAD program expects, first where the file lacks them.
  void Finish(Drawing& drawing);

 private:
  void Read_Entry(const DxfRecord& record);

  DxfRecordStream& in_;
  std::string table_;  // the TABLE being read
  std::vector<Layer> layers_;
  std::vector<Linetype> linetypes_;
  std::vector<TextStyle> styles_;
  DxfNameSet layer_names_, linetype_names_, style_names_;
};

}  // namespace vever::cadhost
