#pragma once
// Block definitions that contain themselves, directly or through other blocks. CAD programs refuse
// such files, and drawing them never ends.
#include <optional>
#include <string>
#include <vector>

#include "cadhost/model/drawing.h"

namespace vever::cadhost {

// The name of a block that contains itself; nullopt when there is none.
std::optional<std::string> Find_Block_Cycle(const Drawing& drawing);

// Removes the block references that close a cycle; returns the names of the blocks they were in.
std::vector<std::string> Break_Block_Cycles(Drawing& drawing);

}  // namespace vever::cadhost
