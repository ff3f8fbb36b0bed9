#pragma once
// Finding the support library's files: linetype and pattern files on the support path, block
// drawings, and their text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vever::cadhost {

// First existing file of that name (ignoring case) in the folders, in order; in each folder the
// name is tried in the folder itself, then in its pat/ and lin/ sub-folders.
std::optional<std::string> Find_Support_File(const std::vector<std::string>& folders,
                                             std::string_view file_name);

// The file a block path names: the path itself when it holds DXF, else the same name with the
// extension ".dxf" in any letter case. nullopt when neither is readable DXF.
std::optional<std::string> Resolve_Block_File(std::string_view path);

// The block name of a block file: its base name without folder and extension.
std::string Block_Name_Of(std::string_view path);

// The decoded text of a support file (GBK or UTF-8); nullopt when it cannot be read.
std::optional<std::string> Read_Support_Text(const std::string& path);

}  // namespace vever::cadhost
