#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"

namespace vever::base {

// Writes through a temporary file in the same folder, flushes and renames it over the target.
Status Write_File_Atomic(const std::string& path, std::string_view bytes);

// The whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> Read_File_Bytes(const std::string& path);

}  // namespace vever::base
