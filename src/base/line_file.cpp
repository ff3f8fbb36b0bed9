#include "base/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include "base/atomic_file.h"
#include "base/file_lookup.h"
#include "base/read_cache.h"
#include "base/text_codec.h"
#include "base/thread_limit.h"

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

// Where the cache opens a path: by its name in its folder's open listing when the folder was
// listed in this command (the path as spelled), else by the path. The name points into path.
struct Opening {
  int at = AT_FDCWD;
  const char* name = nullptr;
};
Opening Opening_For_Cache(const ReadCache& cache, const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash != std::string::npos && slash + 1 < path.size()) {
    const std::string_view folder = std::string_view(path).substr(0, slash == 0 ? 1 : slash);
    if (const FolderListing* listing = cache.Listed(folder); listing && listing->fd >= 0)
      return {listing->fd, path.c_str() + slash + 1};
  }
  return {AT_FDCWD, path.c_str()};
}

// The opened file of the given size read into room (size + 1 bytes): one byte of room past the
// size tells a file that grew since it was opened, and that one is read again from its start
// into grown, as a read without a cache. The bytes (in room or grown), or nullopt with the reason.
std::optional<std::string_view> Read_Opened(int fd, std::size_t size, char* room, std::string& grown,
                                            std::string* why) {
  const ssize_t filled = Read_Into(fd, room, size + 1, size);
  if (filled >= 0 && static_cast<std::size_t>(filled) <= size)
    return std::string_view(room, static_cast<std::size_t>(filled));
  if (filled > 0 && lseek(fd, 0, SEEK_SET) == 0) {
    auto bytes = Read_Bounded(fd, size, why);
    if (!bytes) return std::nullopt;
    grown = std::move(*bytes);
    return grown;
  }
  return Refuse<std::string_view>(why, std::string("读取失败：") + std::strerror(errno));
}

// The file read straight into the cache's storage.
const CachedBytes& Read_Into_Cache(ReadCache& cache, const std::string& path) {
  std::string why;
  int fd = -1;
  const Opening opening = Opening_For_Cache(cache, path);
  const auto size = Open_Data_File(opening.at, opening.name, &fd, &why);
  if (!size) return cache.Keep_Stored_Bytes(path, std::nullopt, why);
  char* room = cache.Room(*size + 1);
  std::string grown;
  auto bytes = Read_Opened(fd, *size, room, grown, &why);
  close(fd);
  if (bytes && bytes->data() != room) bytes = cache.Store(*bytes);
  return cache.Keep_Stored_Bytes(path, bytes, why);
}

// A file read ahead on a reader thread, for the cache to keep.
struct ReadAheadFile {
  std::string_view bytes;  // in a reader's storage
  bool read = false;
  bool grew = false;  // then the bytes are in grown
  std::string grown;
  std::string why;
};

ReadAheadFile Read_For_Later(Opening opening, BlockStorage& storage) {
  ReadAheadFile file;
  int fd = -1;
  const auto size = Open_Data_File(opening.at, opening.name, &fd, &file.why);
  if (!size) return file;
  char* room = static_cast<char*>(storage.allocate(*size + 1, 1));
  const auto bytes = Read_Opened(fd, *size, room, file.grown, &file.why);
  close(fd);
  if (!bytes) return file;
  file.read = true;
  file.grew = bytes->data() != room;
  if (!file.grew) file.bytes = *bytes;
  return file;
}

// Fewer files are read when asked; threads beside the caller's (the files' opening scales to a
// few, the disk's cache then limits).
constexpr std::size_t kMinFilesAhead = 64;
constexpr unsigned kMaxReaders = 4;

}  // namespace

namespace {

const CachedBytes& Cached_Read(ReadCache& cache, const std::string& path) {
  if (const CachedBytes* read = cache.Find_Bytes(path)) return *read;
  return Read_Into_Cache(cache, path);
}

}  // namespace

void Read_Ahead(const std::vector<std::string>& paths) {
  ReadCache* cache = Current_Read_Cache();
  if (!cache) return;
  std::vector<const std::string*> todo;
  std::vector<Opening> openings;
  for (const std::string& path : paths) {
    if (cache->Find_Bytes(path)) continue;
    todo.push_back(&path);
    openings.push_back(Opening_For_Cache(*cache, path));
  }
  if (todo.size() < kMinFilesAhead) return;
  // The readers only open by the openings and fill their own slots; the cache is not touched
  // until they are done.
  std::vector<ReadAheadFile> files(todo.size());
  const auto readers = static_cast<unsigned>(Threads_For_Work(kMaxReaders + 1));  // with this thread
  // Each reader reads into storage of its own, which the cache then takes over.
  const auto storage = std::make_unique<BlockStorage[]>(readers);
  std::atomic<std::size_t> next{0};
  const auto read = [&](unsigned reader) {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < todo.size();)
      files[i] = Read_For_Later(openings[i], storage[reader]);
  };
  {
    std::vector<std::jthread> threads;
    for (unsigned k = 1; k < readers; ++k) {
      try {
        threads.emplace_back(read, k);
      } catch (const std::system_error&) {
        break;  // no more threads: the ones there (and this one) read the rest
      }
    }
    read(0);
  }
  for (unsigned k = 0; k < readers; ++k) cache->Take_Storage(storage[k]);
  for (std::size_t i = 0; i < todo.size(); ++i) {
    const ReadAheadFile& file = files[i];
    if (!file.read) {
      cache->Keep_Stored_Bytes(*todo[i], std::nullopt, file.why);
    } else if (file.grew) {
      cache->Keep_Bytes(*todo[i], file.grown, file.why);
    } else {
      cache->Keep_Stored_Bytes(*todo[i], file.bytes, file.why);
    }
  }
}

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
