#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vever::base {

// A "\" in a stored or typed path is a separator too.
std::string Normalize_Separators(std::string_view path);

// The existing path that names this file: the path itself, or a name in its folder equal ignoring
// ASCII letter case (".-g" and ".-G" name one file). nullopt when neither exists.
std::optional<std::string> Find_File(std::string_view path);

bool File_Exists(std::string_view path);
// Find_File's match when it is a file, not a folder (File_Exists and the name in one lookup).
std::optional<std::string> Find_Existing_File(std::string_view path);
bool Folder_Exists(std::string_view path);

// With a read cache in force: the entries of the folder of path, as listed for the command, that
// are not listed as folders and whose names pass take; each spelled as Find_File gives it when
// asked by that name. Without a cache, or when the folder cannot be listed: none.
std::vector<std::string> Files_Beside(std::string_view path,
                                      const std::function<bool(std::string_view)>& take);

// The existing match of Find_File, else the normalized path as given (for writing a new file).
std::string Resolve_Path(std::string_view path);

}  // namespace vever::base
