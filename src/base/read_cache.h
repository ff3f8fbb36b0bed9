#pragma once
// What one command has read: folder listings, file bytes and parsed files. A drawing reads each
// hole's files in several steps and looks up a dozen names per hole, most of them missing; with a
// cache in force each folder is listed once and each file opened once per command.
#include <dirent.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// A parse kept: the file as named and how it was parsed (parser and options, as bytes).
struct ParseKey {
  std::string_view file;
  std::string_view how;
  bool operator==(const ParseKey&) const = default;
};

// A hash of the bytes taken eight at a time: the keys are paths and names that share long
// prefixes, looked up a dozen times per hole.
std::uint64_t Hash_Bytes(std::string_view bytes, std::uint64_t seed = 0);
inline std::uint64_t Hash_Key(std::string_view key) { return Hash_Bytes(key); }
inline std::uint64_t Hash_Key(const ParseKey& key) { return Hash_Bytes(key.how, Hash_Bytes(key.file)); }

// Keys to values, everything in the given storage (freed with it at once, never destroyed one by
// one): open addressing over slots of each key's hash and its entry; an entry, key and value,
// never moves, so what Find and Emplace give stays valid as long as the storage.
template <class Key, class Value>
class FlatTable {
 public:
  explicit FlatTable(std::pmr::memory_resource* storage) : storage_(storage), slots_(storage) {}

  Value* Find(const Key& key) const {
    if (slots_.empty()) return nullptr;
    const std::uint64_t hash = Hash_Key(key);
    for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
      const Slot& slot = slots_[i];
      if (!slot.entry) return nullptr;
      if (slot.hash == hash && slot.entry->key == key) return &slot.entry->value;
    }
  }
  bool Contains(const Key& key) const { return Find(key) != nullptr; }

  // The value of the key, made from args when the key is new (and whether it was).
  template <class... Args>
  std::pair<Value*, bool> Emplace(const Key& key, Args&&... args) {
    if (2 * (size_ + 1) > slots_.size()) Grow();
    const std::uint64_t hash = Hash_Key(key);
    std::size_t i = hash & Mask();
    for (; slots_[i].entry; i = (i + 1) & Mask()) {
      if (slots_[i].hash == hash && slots_[i].entry->key == key) return {&slots_[i].entry->value, false};
    }
    void* room = storage_->allocate(sizeof(Entry), alignof(Entry));
    Entry* entry = new (room) Entry{Store_Key(key), Value(std::forward<Args>(args)...)};
    slots_[i] = {hash, entry};
    ++size_;
    return {&entry->value, true};
  }

  // visit(key, value) for every entry, in no particular order.
  template <class Visit>
  void For_Each(Visit visit) const {
    for (const Slot& slot : slots_)
      if (slot.entry) visit(slot.entry->key, slot.entry->value);
  }
  std::size_t size() const { return size_; }

 private:
  struct Entry {
    Key key;
    Value value;
  };
  struct Slot {
    std::uint64_t hash = 0;
    Entry* entry = nullptr;
  };

  std::size_t Mask() const { return slots_.size() - 1; }
  std::string_view Store_Text(std::string_view text) {
    if (text.empty()) return {};
    char* room = static_cast<char*>(storage_->allocate(text.size(), 1));
    return {static_cast<const char*>(std::memcpy(room, text.data(), text.size())), text.size()};
  }
  std::string_view Store_Key(std::string_view key) { return Store_Text(key); }
  ParseKey Store_Key(const ParseKey& key) { return {Store_Text(key.file), Store_Text(key.how)}; }
  // Twice the slots, the entries where they are (the old slots stay in the storage until it is freed).
  void Grow() {
    std::pmr::vector<Slot> grown(slots_.empty() ? 16 : 2 * slots_.size(), storage_);
    const std::size_t mask = grown.size() - 1;
    for (const Slot& slot : slots_) {
      if (!slot.entry) continue;
      std::size_t i = slot.hash & mask;
      while (grown[i].entry) i = (i + 1) & mask;
      grown[i] = slot;
    }
    slots_.swap(grown);
  }

  std::pmr::memory_resource* storage_;
  std::pmr::vector<Slot> slots_;
  std::size_t size_ = 0;
};

// The entries of one folder as listed, stored in the cache's block (freed with it at once).
struct FolderListing {
  explicit FolderListing(std::pmr::memory_resource* storage) : names(storage), by_lower_(storage) {}
  // Each name with its dirent type (DT_REG, DT_DIR, DT_LNK, DT_UNKNOWN ...).
  FlatTable<std::string_view, unsigned char> names;
  // The folder as it was listed, open while the listing is kept: its files are opened by name
  // relative to it, without walking the folder's path again for each one.
  int fd = -1;
  // The first name in byte order that lower-cases to the lower-cased name; nullopt when none does.
  // The lower-cased names are made on the first name not listed as spelled: most lookups find
  // theirs as spelled.
  std::optional<std::string_view> Match_Lower(std::string_view lower) const;
  // The lower-cased names made now, not on the first lookup that needs them.
  void Lower_Names() const;

 private:
  mutable FlatTable<std::string_view, std::string_view> by_lower_;
  mutable bool lowered_ = false;
};

// A file as Read_Data_File gave it: the bytes (in the cache's storage), or the reason it was refused.
struct CachedBytes {
  std::optional<std::string_view> bytes;
  std::string_view why;
};

// Storage handed out from blocks of 1 MB (a larger request gets a block of its own) and freed
// all at once by Release; freeing one allocation does nothing. Release keeps up to kSpareBlocks of
// the 1 MB blocks for the next command: freed, they would go back to the system and come again as
// fresh pages, faulted in one by one as the next command reads its files into them.
class BlockStorage : public std::pmr::memory_resource {
 public:
  BlockStorage() = default;
  BlockStorage(const BlockStorage&) = delete;
  BlockStorage& operator=(const BlockStorage&) = delete;
  ~BlockStorage() override = default;
  void Release();
  // The other storage's blocks, and what was allocated in them, live on in this one (released with
  // it); the other is left empty.
  void Take(BlockStorage& other);

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  static constexpr std::size_t kSpareBlocks = 64;

  std::vector<std::unique_ptr<char[]>> blocks_;  // of 1 MB
  std::vector<std::unique_ptr<char[]>> large_;   // each of one larger request
  std::vector<std::unique_ptr<char[]>> spare_;   // 1 MB blocks released, used again first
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

  // What this cache lacks is looked up in `parent` first (listings, bytes, lookups and parses), so
  // a part of a command drawn on another thread reads nothing the command has read already. The
  // parent must not change while this cache is used; Share_With_Readers prepares it.
  void Read_Beside(const ReadCache* parent) { parent_ = parent; }
  // Makes what the listings compute on first use, so that caches reading beside this one on other
  // threads only read it.
  void Share_With_Readers();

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
  // Bytes read into other storage (on another thread) kept without a copy: its blocks join the
  // cache's own.
  void Take_Storage(BlockStorage& storage) { storage_.Take(storage); }
  const CachedBytes& Keep_Stored_Bytes(std::string_view path, std::optional<std::string_view> stored,
                                       std::string_view why);
  // Find_File's answer for a path whose folder cannot be listed as spelled, when it was looked up
  // in this command.
  const std::optional<std::string>* Find_Found(std::string_view path) const;
  const std::optional<std::string>& Keep_Found(std::string_view path, std::optional<std::string> found);

  // A parse kept under its key; nullptr when none or of another type.
  template <class T>
  const T* Find_Parsed(const ParseKey& key) const {
    const std::size_t* found = tables_->parsed.Find(key);
    if (!found) return parent_ ? parent_->Find_Parsed<T>(key) : nullptr;
    const Kept& kept = tables_->kept[*found];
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
  // The tables and everything in them live in storage_ and hold nothing else but the kept parses
  // (destroyed one by one, in order): Clear lets them go with the blocks without walking them.
  struct Tables {
    explicit Tables(std::pmr::memory_resource* storage)
        : listings(storage), bytes(storage), parsed(storage), kept(storage) {}
    FlatTable<std::string_view, std::optional<FolderListing>> listings;
    FlatTable<std::string_view, CachedBytes> bytes;
    FlatTable<ParseKey, std::size_t> parsed;  // -> kept
    std::pmr::vector<Kept> kept;
  };
  Tables* Make_Tables();

  void Keep_Object(const ParseKey& key, Kept kept);

  BlockStorage storage_;
  Tables* tables_;
  const ReadCache* parent_ = nullptr;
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
