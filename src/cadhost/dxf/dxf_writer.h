#pragma once
#include <ostream>
#include <string>

#include "base/status.h"
#include "cadhost/model/drawing.h"

namespace vever::cadhost {

// The comment that files written with default options carry: the program sets its name and
// version once at start-up; empty (no comment) until then.
void Set_Program_Comment(std::string text);
const std::string& Program_Comment();

struct DxfWriteOptions {
  // ANSI_936 with GBK bytes; the alternative ANSI_1252 writes every non-ASCII character as \U+XXXX.
  bool ansi_1252 = false;
  // One line, written as a 999 comment at the top of the header; none when empty.
  std::string comment = Program_Comment();
  // Threads formatting the entities; 0 lets the writer choose by the drawing's size. The bytes
  // are the same whatever the count.
  int threads = 0;
};

// AC1015 (R2000) DXF of the drawing. Entities of types read but not kept (UnknownEntity) are
// left out, and the result's warnings say how many of which types.
base::Status Write_Dxf(const Drawing& drawing, std::ostream& out, const DxfWriteOptions& options = {});
// Atomic save to a file; the warnings of Write_Dxf pass through.
base::Status Save_Dxf(const Drawing& drawing, const std::string& path, const DxfWriteOptions& options = {});

}  // namespace vever::cadhost
