#pragma once
// What one command has read: folder listings, file bytes and parsed files. A drawing reads each
// hole's files in several steps and looks up a dozen names per hole, most of them missing; with a
// cache in force each folder is listed once and each file opened once per command.
#include <dirent.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <memory_resource>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vever::base {

// Lookups by a view of the name, so a lookup builds no string.
struct ViewHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
struct ViewEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};
template <class Value>
using ViewMap = std::pmr::unordered_map<std::pmr::string, Value, ViewHash, ViewEqual>;

// The entries of one folder as listed, stored in the cache's block (freed with it at once).
struct FolderListing {
  explicit FolderListing(std::pmr::memory_resource* storage) : names(storage), by_lower_(storage) {}
  // Each name with its dirent type (DT_REG, DT_DIR, DT_LNK, DT_UNKNOWN ...).
  ViewMap<unsigned char> names;
  // The folder as it was listed, open while the listing is kept: its files are opened by name
  // relative to it, without walking the folder's path again for each one.
  int fd = -1;
  // Lower-cased name -> the first name in byte order that lower-cases to it. Made on the first
  // name not listed as spelled: most lookups find theirs as spelled.
  const ViewMap<std::pmr::string>& By_Lower() const;

 private:
  mutable ViewMap<std::pmr::string> by_lower_;
  mutable bool lowered_ = false;
};

// A file as Read_Data_File gave it: the bytes (in the cache's storage), or the reason it was refused.
struct CachedBytes {
  std::optional<std::string_view> bytes;
  std::string_view why;
};

// A kept parse: the file as named and how it was parsed (parser and options, as bytes).
struct ParseKey {
  std::string_view file;
  std::string_view how;
  bool operator==(const ParseKey&) const = default;
};

// Storage handed out from blocks of 1 MB (a larger request gets a block of its own) and freed
// all at once by Release; freeing one allocation does nothing. Blocks of one size are served from
// the heap again each command, where ever larger ones would be fresh pages each time.
class BlockStorage : public std::pmr::memory_resource {
 public:
  BlockStorage() = default;
  BlockStorage(const BlockStorage&) = delete;
  BlockStorage& operator=(const BlockStorage&) = delete;
  ~BlockStorage() override { Release(); }
  void Release();

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};

// Owned by whoever runs commands (the Context); in force on a thread while a ReadCacheScope for
// it is alive. Within a command what was listed or read is trusted: our own writes through
// AtomicFile drop it (Note_Own_Write), another program's changes are seen by the next command.
// Everything kept lives in blocks of the cache's own: a drawing keeps thousands of small files,
// and the blocks are freed at once.
class ReadCache {
 public:
  ReadCache();
  ~ReadCache();
  ReadCache(const ReadCache&) = delete;
  ReadCache& operator=(const ReadCache&) = delete;

  // The listing of the folder as spelled; nullptr when it cannot be listed. Listed once.
  const FolderListing* Listing(std::string_view folder);
  // The listing when the folder was listed in this command (nothing is listed); else nullptr.
  const FolderListing* Listed(std::string_view folder) const;
  // Read_Data_File's answer for the exact path when it was read in this command.
  const CachedBytes* Find_Bytes(std::string_view path) const;
  // Keeps the answer for the path, the bytes copied into the cache's storage.
  const CachedBytes& Keep_Bytes(std::string_view path, std::optional<std::string_view> bytes,
                                std::string_view why);
  // Room for size bytes in the cache's storage, valid until Clear: a file read straight into it is
  // then kept by Keep_Stored_Bytes without a copy.
  char* Room(std::size_t size);
  // A copy in the cache's storage.
  std::string_view Store(std::string_view text);
  const CachedBytes& Keep_Stored_Bytes(std::string_view path, std::optional<std::string_view> stored,
                                       std::string_view why);
  // Find_File's answer for a path whose folder cannot be listed as spelled, when it was looked up
  // in this command.
  const std::optional<std::string>* Find_Found(std::string_view path) const;
  const std::optional<std::string>& Keep_Found(std::string_view path, std::optional<std::string> found);

  // A parse kept under its key; nullptr when none or of another type.
  template <class T>
  const T* Find_Parsed(const ParseKey& key) const {
    const auto found = tables_->parsed.find(key);
    if (found == tables_->parsed.end()) return nullptr;
    const Kept& kept = tables_->kept[found->second];
    return *kept.type == typeid(T) ? static_cast<const T*>(kept.object) : nullptr;
  }
  // Keeps the parse and gives the kept one (valid until the cache is cleared).
  template <class T>
  const T& Keep_Parsed(const ParseKey& key, T value) {
    T* object = static_cast<T*>(storage_.allocate(sizeof(T), alignof(T)));
    new (object) T(std::move(value));
    Keep_Object(key, {object, &typeid(T), [](void* kept) { static_cast<T*>(kept)->~T(); }});
    return *object;
  }

  void Clear();

 private:
  struct Kept {
    void* object;
    const std::type_info* type;
    void (*destroy)(void*);
  };
  struct ParseKeyHash {
    std::size_t operator()(const ParseKey& key) const {
      return std::hash<std::string_view>{}(key.file) * 31 + std::hash<std::string_view>{}(key.how);
    }
  };
  // The tables and everything in them live in storage_ and hold nothing else but the kept parses
  // (destroyed one by one, in order): Clear lets them go with the blocks without walking them.
  struct Tables {
    explicit Tables(std::pmr::memory_resource* storage)
        : listings(storage), bytes(storage), parsed(storage), kept(storage) {}
    ViewMap<std::optional<FolderListing>> listings;
    ViewMap<CachedBytes> bytes;
    std::pmr::unordered_map<ParseKey, std::size_t, ParseKeyHash> parsed;  // -> kept
    std::pmr::vector<Kept> kept;
  };
  Tables* Make_Tables();

  void Keep_Object(const ParseKey& key, Kept kept);

  BlockStorage storage_;
  Tables* tables_;
  std::unordered_map<std::string, std::optional<std::string>> found_;
  // The folder listed last: a drawing looks up every hole's files in one folder.
  std::string last_folder_;
  const FolderListing* last_listing_ = nullptr;
  // The listed folders, closed by Clear.
  std::vector<DIR*> open_folders_;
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
