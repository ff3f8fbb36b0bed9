#pragma once
#include <ostream>
#include <string>

#include "base/status.h"
#include "cadhost/model/drawing.h"

namespace vever::cadhost {

struct DxfWriteOptions {
  // ANSI_936 with GBK bytes; the alternative ANSI_1252 writes every non-ASCII character as \U+XXXX.
  bool ansi_1252 = false;
};

// AC1015 (R2000) DXF of the drawing.
base::Status Write_Dxf(const Drawing& drawing, std::ostream& out, const DxfWriteOptions& options = {});
// Atomic save to a file.
base::Status Save_Dxf(const Drawing& drawing, const std::string& path, const DxfWriteOptions& options = {});

}  // namespace vever::cadhost
