#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace vever::base {

// Lines end at CR LF, LF or CR; a last line without terminator is a line.
std::vector<std::string> Split_Lines(std::string_view text);

// The lines of a file's bytes, decoded (GBK unless UTF-8).
std::vector<std::string> Decode_Lines(std::string_view bytes);

// The decoded lines of a text file (path matched ignoring case); nullopt when it cannot be opened.
std::optional<std::vector<std::string>> Read_Line_File(const std::string& path);

// Writes the lines as GBK with CR LF, atomically, as a file of a data set (a link there is
// replaced, never written through); fails (leaving any old file whole) when a character cannot
// be encoded or the write fails.
Status Write_Line_File(const std::string& path, const std::vector<std::string>& lines);

}  // namespace vever::base
