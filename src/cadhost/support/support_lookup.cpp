/*
 * Turns file names and block paths into paths that exist on disk, and reads the text behind them.
 * Support files are looked up folder by folder. A block path is tried as given and then with the
 * extension .dxf; a candidate counts only when its first bytes look like DXF, so an existing file
 * of another format is passed over.
 */
#include "cadhost/support/support_lookup.h"

#include <fstream>

#include "base/atomic_file.h"
#include "base/file_lookup.h"
#include "base/text_codec.h"
#include "cadhost/dxf/dxf_reader.h"

namespace vever::cadhost {

std::optional<std::string> Find_Support_File(const std::vector<std::string>& folders,
                                             std::string_view file_name) {
  if (file_name.empty()) return std::nullopt;
  for (const auto& raw : folders) {
    // An empty entry would become "/" below and search the root of the file system.
    if (raw.empty()) continue;
    std::string folder = base::Normalize_Separators(raw);
    if (!folder.ends_with('/')) folder += '/';
    for (const char* sub : {"", "pat/", "lin/"}) {
      if (auto found = base::Find_File(folder + sub + std::string(file_name))) return found;
    }
  }
  return std::nullopt;
}

namespace {

// Enough of the file to tell DXF from DWG without reading a large drawing twice.
std::optional<std::string> Read_Head(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer ends the read early; without the cut the head would be padded
  // with null bytes.
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

bool Holds_Dxf(const std::string& path) {
  if (base::Folder_Exists(path)) return false;
  const auto head = Read_Head(path);
  return head && Looks_Like_Dxf(*head);
}

std::string Replace_Extension(const std::string& path, std::string_view extension) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // Only a dot after the last slash starts an extension: "a.b/c" becomes "a.b/c.dxf", while
  // "a/c.dwg" becomes "a/c.dxf".
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has_extension ? path.substr(0, dot) : path) + std::string(extension);
}

}  // namespace

std::optional<std::string> Resolve_Block_File(std::string_view path) {
  if (path.empty()) return std::nullopt;
  const std::string normalized = base::Normalize_Separators(path);
  if (auto found = base::Find_File(normalized); found && Holds_Dxf(*found)) return found;
  auto dxf = base::Find_File(Replace_Extension(normalized, ".dxf"));
  if (dxf && Holds_Dxf(*dxf)) return dxf;
  return std::nullopt;
}

std::string Block_Name_Of(std::string_view path) {
  const std::string normalized = base::Normalize_Separators(path);
  const auto slash = normalized.find_last_of('/');
  std::string name = slash == std::string::npos ? normalized : normalized.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  // A leading dot is part of the name: "a/.x" gives ".x", and "a/b.c.dxf" gives "b.c".
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

std::optional<std::string> Read_Support_Text(const std::string& path) {
  // A folder named like a pattern file opens as a stream and then throws on reading.
  const auto bytes = base::Read_File_Bytes(path);
  if (!bytes) return std::nullopt;
  return base::Decode_Text(*bytes);
}

}  // namespace vever::cadhost
