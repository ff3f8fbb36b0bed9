#pragma once
// The legend list in Text1 (one entry per line: kind, comma, fields) and its file pm_base + ".-TL".
#include <string>
#include <vector>

#include "base/status.h"
#include "context/context.h"

namespace vever::legend {

// pm_base + ".-TL", matched ignoring letter case.
std::string Legend_File_Path(const context::Context& ctx);
bool Legend_File_Exists(const context::Context& ctx);

// Loads the borehole data set and replaces Text1 with one line per symbol the data use.
void Build_Legend_List(context::Context& ctx);

// Replaces Text1 with the lines of the legend file when it exists; else Text1 stays.
void Load_Legend_File(context::Context& ctx);

// The lines of Text1, each ended with CR LF, as GBK, replacing the file atomically. A list saved
// and opened again gives the same box and the same file.
base::Status Write_Legend_File(context::Context& ctx);

// The lines the list file holds: those of Text1, a last line without a line end included.
std::vector<std::string> Legend_Lines(const context::Context& ctx);

struct MarkLabel {
  bool found = false;
  std::string label;
};
// 交3-3′ from the first line of the crossing-profile file ".-j".
MarkLabel Read_Crossing_Label(context::Context& ctx);
// N45°E from the first line of the profile-direction file ".-G".
MarkLabel Read_Direction_Label(context::Context& ctx);

}  // namespace vever::legend
