#include "base/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/atomic_file.h"
#include "base/file_lookup.h"
#include "base/read_cache.h"
#include "base/text_codec.h"

namespace vever::base {

std::vector<std::string> Split_Lines(std::string_view text) {
  std::vector<std::string> lines;
  For_Each_Line(text, [&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

std::vector<std::string> Decode_Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  For_Each_Decoded_Line(bytes, [&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

namespace {

constexpr const char* kTooLarge = "大于 64 MB，不是剖面数据文件，不读";

template <class T = std::string>
std::optional<T> Refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}

// Reads to the end, never past the limit (a file may grow while it is read).
std::optional<std::string> Read_Bounded(int fd, std::size_t size_hint, std::string* why) {
  std::string bytes;
  bytes.reserve(std::min(size_hint, kMaxDataFileBytes));
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Refuse(why, std::string("读取失败：") + std::strerror(errno));
    }
    if (n == 0) return bytes;
    if (bytes.size() + static_cast<std::size_t>(n) > kMaxDataFileBytes) return Refuse(why, kTooLarge);
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> Read_From_Disk(const std::string& path, std::string* why) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return Refuse(why, std::string("不能打开：") + std::strerror(errno));
  struct stat st;
  std::optional<std::string> bytes;
  if (fstat(fd, &st) != 0) {
    bytes = Refuse(why, std::string("不能读取：") + std::strerror(errno));
  } else if (!S_ISREG(st.st_mode)) {
    bytes = Refuse(why, S_ISDIR(st.st_mode) ? "是文件夹，不是数据文件" : "不是普通文件（管道或设备），不读");
  } else if (static_cast<std::uint64_t>(st.st_size) > kMaxDataFileBytes) {
    bytes = Refuse(why, kTooLarge);
  } else {
    bytes = Read_Bounded(fd, static_cast<std::size_t>(st.st_size), why);
  }
  close(fd);
  return bytes;
}

}  // namespace

namespace {

const CachedBytes& Cached_Read(ReadCache& cache, const std::string& path) {
  if (const CachedBytes* read = cache.Find_Bytes(path)) return *read;
  std::string why;
  const auto bytes = Read_From_Disk(path, &why);
  return cache.Keep_Bytes(path, bytes, std::move(why));
}

}  // namespace

std::optional<std::string> Read_Data_File(const std::string& path, std::string* why) {
  ReadCache* cache = Current_Read_Cache();
  if (!cache) return Read_From_Disk(path, why);
  const CachedBytes& read = Cached_Read(*cache, path);
  if (!read.bytes) {
    if (why) *why = read.why;
    return std::nullopt;
  }
  return std::string(*read.bytes);
}

std::optional<std::string_view> View_Data_File(const std::string& path, std::string& scratch,
                                               std::string* why) {
  ReadCache* cache = Current_Read_Cache();
  if (!cache) {
    auto bytes = Read_From_Disk(path, why);
    if (!bytes) return std::nullopt;
    scratch = std::move(*bytes);
    return scratch;
  }
  const CachedBytes& read = Cached_Read(*cache, path);
  if (!read.bytes) {
    if (why) *why = read.why;
    return std::nullopt;
  }
  return *read.bytes;
}

std::optional<std::vector<std::string>> Read_Line_File(const std::string& path, std::string* why) {
  const auto found = Find_File(path);
  if (!found) return Refuse<std::vector<std::string>>(why, "文件不存在");
  const auto bytes = Read_Data_File(*found, why);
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
