#pragma once
// Case-insensitive lookup of files in the borehole folder. A data set names a dozen files per hole
// and most holes lack some of them; each miss would otherwise list the whole folder again.
#include <optional>
#include <string>
#include <string_view>

namespace vever::data {

// The existing file that the path names, its last component matched ignoring ASCII letter case
// (the first match in byte order when several are equal ignoring case); else the path as given,
// with "\" read as a separator. A folder's listing is reused while the folder is unchanged.
std::string Resolve_Data_File(std::string_view path);

// The resolved path when it names an existing file (not a folder), else nullopt.
std::optional<std::string> Find_Data_File(std::string_view path);

}  // namespace vever::data
