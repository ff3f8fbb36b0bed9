#include "base/line_file.h"

#include "base/atomic_file.h"
#include "base/file_lookup.h"
#include "base/text_codec.h"

namespace vever::base {

std::vector<std::string> Split_Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<std::string> Decode_Lines(std::string_view bytes) { return Split_Lines(Decode_Text(bytes)); }

std::optional<std::vector<std::string>> Read_Line_File(const std::string& path) {
  const auto found = Find_File(path);
  if (!found) return std::nullopt;
  const auto bytes = Read_File_Bytes(*found);
  if (!bytes) return std::nullopt;
  return Decode_Lines(*bytes);
}

Status Write_Line_File(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string error;
    const auto encoded = Encode_Gbk(lines[i], &error);
    if (!encoded)
      return Status::Failure("cannot write " + path + ": line " + std::to_string(i + 1) + ": " + error);
    bytes += *encoded;
    bytes += "\r\n";
  }
  return Write_File_Atomic(Resolve_Path(path), bytes, FileRole::kInDataSet);
}

}  // namespace vever::base
