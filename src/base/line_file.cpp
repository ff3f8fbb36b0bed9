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

// Opens the file (name relative to the folder open in at, or AT_FDCWD) and checks what it is: its
// size, the file open in fd; else nullopt with the reason.
std::optional<std::size_t> Open_Data_File(int at, const char* name, int* fd, std::string* why) {
  *fd = openat(at, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (*fd < 0) return Refuse<std::size_t>(why, std::string("不能打开：") + std::strerror(errno));
  struct stat st;
  std::optional<std::size_t> size;
  if (fstat(*fd, &st) != 0) {
    size = Refuse<std::size_t>(why, std::string("不能读取：") + std::strerror(errno));
  } else if (!S_ISREG(st.st_mode)) {
    size = Refuse<std::size_t>(
        why, S_ISDIR(st.st_mode) ? "是文件夹，不是数据文件" : "不是普通文件（管道或设备），不读");
  } else if (static_cast<std::uint64_t>(st.st_size) > kMaxDataFileBytes) {
    size = Refuse<std::size_t>(why, kTooLarge);
  } else {
    return static_cast<std::size_t>(st.st_size);
  }
  close(*fd);
  return size;
}

std::optional<std::string> Read_From_Disk(const std::string& path, std::string* why) {
  int fd = -1;
  const auto size = Open_Data_File(AT_FDCWD, path.c_str(), &fd, why);
  if (!size) return std::nullopt;
  auto bytes = Read_Bounded(fd, *size, why);
  close(fd);
  return bytes;
}

// Reads into the room up to its end or the end of the file: the count read, -1 on an error (errno).
// Once the expected size is in, a regular file that stopped short of the room's end has no more
// (it would have filled the room had it grown): no read to see the end.
ssize_t Read_Into(int fd, char* room, std::size_t size, std::size_t expected) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t n = read(fd, room + filled, size - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
    if (filled == expected) break;
  }
  return static_cast<ssize_t>(filled);
}

// The file opened for the cache: by its name in its folder's open listing when the folder was
// listed in this command (the path as spelled), else by the path.
std::optional<std::size_t> Open_For_Cache(const ReadCache& cache, const std::string& path, int* fd,
                                          std::string* why) {
  const auto slash = path.rfind('/');
  if (slash != std::string::npos && slash + 1 < path.size()) {
    const std::string_view folder = std::string_view(path).substr(0, slash == 0 ? 1 : slash);
    if (const FolderListing* listing = cache.Listed(folder); listing && listing->fd >= 0)
      return Open_Data_File(listing->fd, path.c_str() + slash + 1, fd, why);
  }
  return Open_Data_File(AT_FDCWD, path.c_str(), fd, why);
}

// The file read straight into the cache's storage. One byte of room past the size tells a file
// that grew since it was opened: that one is read again from its start, as a read without a cache.
const CachedBytes& Read_Into_Cache(ReadCache& cache, const std::string& path) {
  std::string why;
  int fd = -1;
  const auto size = Open_For_Cache(cache, path, &fd, &why);
  if (!size) return cache.Keep_Stored_Bytes(path, std::nullopt, why);
  char* room = cache.Room(*size + 1);
  const ssize_t filled = Read_Into(fd, room, *size + 1, *size);
  std::optional<std::string_view> bytes;
  if (filled >= 0 && static_cast<std::size_t>(filled) <= *size) {
    bytes = std::string_view(room, static_cast<std::size_t>(filled));
  } else if (filled > 0 && lseek(fd, 0, SEEK_SET) == 0) {
    if (const auto grown = Read_Bounded(fd, *size, &why)) bytes = cache.Store(*grown);
  } else {
    why = std::string("读取失败：") + std::strerror(errno);
  }
  close(fd);
  return cache.Keep_Stored_Bytes(path, bytes, why);
}

}  // namespace

namespace {

const CachedBytes& Cached_Read(ReadCache& cache, const std::string& path) {
  if (const CachedBytes* read = cache.Find_Bytes(path)) return *read;
  return Read_Into_Cache(cache, path);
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
