#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "base/text_codec.h"

namespace vever::base {

// Lines end at CR LF, LF or CR; a last line without terminator is a line.
std::vector<std::string> Split_Lines(std::string_view text);

// Calls take(line) for each line of the text, without its terminator, while take returns true.
template <class Take>
void For_Each_Line(std::string_view text, Take take) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    if (!take(text.substr(start, i - start))) return;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) take(text.substr(start));
}

// The lines of a file's bytes, decoded (GBK unless UTF-8).
std::vector<std::string> Decode_Lines(std::string_view bytes);

// The same lines handed to take one by one, each valid for the call, while take returns true.
// Line by line, so the ASCII lines of a GBK file (most of a data file) need no conversion.
template <class Take>
void For_Each_Decoded_Line(std::string_view bytes, Take take) {
  const TextEncoding encoding = Detect_Encoding(bytes);
  if (encoding == TextEncoding::kUtf8AfterBom) bytes.remove_prefix(3);
  std::string scratch;
  For_Each_Line(bytes, [&](std::string_view line) { return take(Decode_Part(line, encoding, scratch)); });
}

// No data file of a profile comes near this size; past it a file is refused unread.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{64} << 20;

// The bytes of a data file at exactly this path. It is opened without blocking, so a FIFO or a
// device never stalls the run, and refused unless it is a regular file of at most
// kMaxDataFileBytes: nullopt then, with the reason (for the user) in why.
std::optional<std::string> Read_Data_File(const std::string& path, std::string* why = nullptr);
// The same without a copy: a view of the bytes the command's read cache keeps (valid until it is
// cleared), or of scratch when no cache is in force.
std::optional<std::string_view> View_Data_File(const std::string& path, std::string& scratch,
                                               std::string* why = nullptr);

// With a read cache in force: the files not yet read in this command read now, on a few threads
// beside this one, and kept as Read_Data_File would have found them (bytes or the reason). A large
// data set spends most of its load opening thousands of small files one after the other. A
// handful of files is left to be read when asked. Without a cache nothing is read.
void Read_Ahead(const std::vector<std::string>& paths);

// The decoded lines of a data file (path matched ignoring case, read as Read_Data_File reads);
// nullopt when it does not exist or cannot be read.
std::optional<std::vector<std::string>> Read_Line_File(const std::string& path, std::string* why = nullptr);

// Writes the lines as GBK with CR LF, atomically, as a file of a data set (a link there is
// replaced, never written through); fails (leaving any old file whole) when a character cannot
// be encoded or the write fails.
Status Write_Line_File(const std::string& path, const std::vector<std::string>& lines);

}  // namespace vever::base
