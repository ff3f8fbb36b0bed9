#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cadhost/model/drawing.h"
#include "cadhost/model/file_issue.h"

namespace vever::cadhost {

struct DxfReadResult {
  std::optional<Drawing> drawing;  // nullopt when the file is not usable DXF
  std::string error;               // why, naming the line
  std::vector<FileIssue> issues;   // tolerated problems
};

// Reads ASCII DXF (ours or another program's); never crashes, hangs or grows without bound.
DxfReadResult Read_Dxf(std::string_view bytes);
DxfReadResult Read_Dxf_File(const std::string& path);

// Cheap test whether the bytes look like ASCII DXF (for block files that may be binary DWG).
bool Looks_Like_Dxf(std::string_view bytes);

}  // namespace vever::cadhost
