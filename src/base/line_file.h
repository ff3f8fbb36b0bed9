#pragma once
#include <cstddef>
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

// No data file of a profile comes near this size; past it a file is refused unread.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{64} << 20;

// The bytes of a data file at exactly this path. It is opened without blocking, so a FIFO or a
// device never stalls the run, and refused unless it is a regular file of at most
// kMaxDataFileBytes: nullopt then, with the reason (for the user) in why.
std::optional<std::string> Read_Data_File(const std::string& path, std::string* why = nullptr);

// The decoded lines of a data file (path matched ignoring case, read as Read_Data_File reads);
// nullopt when it does not exist or cannot be read.
std::optional<std::vector<std::string>> Read_Line_File(const std::string& path, std::string* why = nullptr);

// Writes the lines as GBK with CR LF, atomically, as a file of a data set (a link there is
// replaced, never written through); fails (leaving any old file whole) when a character cannot
// be encoded or the write fails.
Status Write_Line_File(const std::string& path, const std::vector<std::string>& lines);

}  // namespace vever::base
