#pragma once
// What one command has read: folder listings, file bytes and parsed files. A drawing reads each
// hole's files in several steps and looks up a dozen names per hole, most of them missing; with a
// cache in force each folder is listed once and each file opened once per command.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vever::base {

// The entries of one folder as listed.
struct FolderListing {
  // Each name with its dirent type (DT_REG, DT_DIR, DT_LNK, DT_UNKNOWN ...).
  std::unordered_map<std::string, unsigned char> names;
  // Lower-cased name -> the first name in byte order that lower-cases to it.
  std::unordered_map<std::string, std::string> by_lower;
};

// A file as Read_Data_File gave it: the bytes (in the cache's storage), or the reason it was refused.
struct CachedBytes {
  std::optional<std::string_view> bytes;
  std::string why;
};

// Owned by whoever runs commands (the Context); in force on a thread while a ReadCacheScope for
// it is alive. Within a command what was listed or read is trusted: our own writes through
// AtomicFile drop it (Note_Own_Write), another program's changes are seen by the next command.
class ReadCache {
 public:
  // The listing of the folder as spelled; nullptr when it cannot be listed. Listed once.
  const FolderListing* Listing(const std::string& folder);
  // Read_Data_File's answer for the exact path when it was read in this command.
  const CachedBytes* Find_Bytes(const std::string& path) const;
  const CachedBytes& Keep_Bytes(const std::string& path, const std::optional<std::string>& bytes,
                                std::string why);
  // Find_File's answer for the path as spelled when it was looked up in this command (a drawing
  // looks up each hole's files in several steps).
  const std::optional<std::string>* Find_Found(const std::string& path) const;
  const std::optional<std::string>& Keep_Found(const std::string& path, std::optional<std::string> found);

  // A parse kept under its key (file, parser and options); nullptr when none or of another type.
  template <class T>
  const T* Find_Parsed(const std::string& key) const {
    const auto found = parsed_.find(key);
    return found == parsed_.end() ? nullptr : std::any_cast<T>(&found->second);
  }
  // Keeps the parse and gives the kept one (valid until the cache is cleared).
  template <class T>
  const T& Keep_Parsed(const std::string& key, T value) {
    const auto slot = parsed_.insert_or_assign(key, std::any(std::move(value))).first;
    return *std::any_cast<T>(&slot->second);
  }

  void Clear();

 private:
  std::unordered_map<std::string, std::optional<FolderListing>> listings_;
  // A copy of the bytes in blocks of the cache's own: a drawing keeps thousands of small files,
  // and a block is freed at once.
  std::string_view Store(std::string_view bytes);

  std::unordered_map<std::string, CachedBytes> bytes_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* block_next_ = nullptr;
  std::size_t block_left_ = 0;
  std::unordered_map<std::string, std::optional<std::string>> found_;
  std::unordered_map<std::string, std::any> parsed_;
};

// Puts the cache in force on this thread, cleared, for the scope's life (one command); cleared
// again at its end. A scope inside another one for the same cache (a command that runs another)
// leaves the outer one in force and clears nothing.
class ReadCacheScope {
 public:
  explicit ReadCacheScope(ReadCache& cache);
  ~ReadCacheScope();
  ReadCacheScope(const ReadCacheScope&) = delete;
  ReadCacheScope& operator=(const ReadCacheScope&) = delete;

 private:
  ReadCache* outer_;
  bool owner_;
};

// The cache in force on this thread, nullptr outside a command.
ReadCache* Current_Read_Cache();

// We wrote, replaced or removed a file: the cache in force forgets everything, so the rest of
// the command lists and reads again (a command writes a file or two at most).
void Note_Own_Write();

}  // namespace vever::base
