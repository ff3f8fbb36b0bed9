/*
 * Keeps folder listings, file bytes, path lookups and parsed objects in memory, so that a question
 * asked again within one scope need not go back to the disk. A ReadCacheScope puts a cache in
 * force for its thread and empties it at both ends. The tables and stored text live in
 * BlockStorage, which gives memory back only as a whole, so views and pointers into them last no
 * longer than the next Clear. A cache with a parent asks it on a miss but keeps new results
 * itself.
 */
#include "base/read_cache.h"

#include <dirent.h>

#include <cstdint>
#include <cstring>

#include "base/text_codec.h"

namespace vever::base {

namespace {

// Per thread, so a new thread starts with no cache in force, whatever the thread that started it
// uses.
thread_local ReadCache* current_cache = nullptr;

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
// Folders kept open per command: a drawing lists a few; past this many a folder's files are
// opened by their paths, so a command that lists many folders never runs out of descriptors.
constexpr std::size_t kMaxOpenFolders = 32;

// The folder listed, left open (nullptr when it cannot be listed).
DIR* List_Folder(const std::string& folder, FolderListing& listing) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return nullptr;
  while (const dirent* entry = readdir(dir)) listing.names.Emplace(entry->d_name, entry->d_type);
  // The descriptor belongs to dir: closedir ends it too, so it must not be closed separately.
  listing.fd = dirfd(dir);
  return dir;
}

}  // namespace

void* BlockStorage::do_allocate(std::size_t bytes, std::size_t alignment) {
  // Bytes to skip up to the next aligned address: at an address 5 past a multiple of 8, alignment
  // 8 gives (8 - 5) % 8 = 3; an aligned address gives 0.
  const std::size_t pad = (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
  if (!next_ || pad + bytes > left_) {
    if (bytes + alignment > kBlockBytes) {  // the open block stays open
      large_.push_back(std::make_unique_for_overwrite<char[]>(bytes + alignment));
      void* start = large_.back().get();
      std::size_t space = bytes + alignment;
      return std::align(alignment, bytes, start, space);
    }
    if (spare_.empty()) {
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
    } else {
      blocks_.push_back(std::move(spare_.back()));
      spare_.pop_back();
    }
    next_ = blocks_.back().get();
    left_ = kBlockBytes;
    // Recurses only once: bytes + alignment is at most kBlockBytes here, so the request fits the
    // fresh block whatever its padding.
    return do_allocate(bytes, alignment);
  }
  char* start = next_ + pad;
  next_ = start + bytes;
  left_ -= pad + bytes;
  return start;
}

// Keeps up to kSpareBlocks blocks for reuse and frees the rest, with all large ones. Nothing
// allocated here may be used afterwards, and no destructors run.
void BlockStorage::Release() {
  for (auto& block : blocks_) {
    if (spare_.size() == kSpareBlocks) break;
    spare_.push_back(std::move(block));
  }
  blocks_.clear();
  large_.clear();
  next_ = nullptr;
  left_ = 0;
}

// Moves ownership without moving the bytes, so pointers into other's blocks stay good and now live
// as long as this storage's own.
void BlockStorage::Take(BlockStorage& other) {
  // The open block stays open: what this storage hands out next comes from it.
  for (auto& block : other.blocks_) blocks_.push_back(std::move(block));
  for (auto& block : other.large_) large_.push_back(std::move(block));
  other.blocks_.clear();
  other.large_.clear();
  other.next_ = nullptr;
  other.left_ = 0;
}

std::uint64_t Hash_Bytes(std::string_view bytes, std::uint64_t seed) {
  constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15;
  // The length enters the hash because the tail is padded with zeros; otherwise "a" and "a"
  // followed by a zero byte would feed in the same word.
  std::uint64_t hash = (seed ^ bytes.size()) * kMix;
  const auto take = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9;
    hash ^= hash >> 31;
  };
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= 8; at += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    take(word);
  }
  std::uint64_t tail = 0;
  if (left) std::memcpy(&tail, at, left);
  take(tail);
  hash = (hash ^ (hash >> 29)) * 0x94D049BB133111EB;
  return hash ^ (hash >> 32);
}

void FolderListing::Lower_Names() const {
  if (lowered_) return;
  names.For_Each([this](std::string_view name, unsigned char) {
    const std::string key = To_Lower_Ascii(name);
    // Of names that differ only in case the bytewise smallest wins, whatever order the folder
    // lists them in: "A.txt" before "a.txt".
    auto [first, added] = by_lower_.Emplace(key, name);
    if (!added && name < *first) *first = name;
  });
  lowered_ = true;
}

std::optional<std::string_view> FolderListing::Match_Lower(std::string_view lower) const {
  Lower_Names();
  const std::string_view* found = by_lower_.Find(lower);
  if (!found) return std::nullopt;
  return *found;
}

ReadCache::ReadCache() : tables_(Make_Tables()) {}

ReadCache::~ReadCache() {
  for (const Kept& kept : tables_->kept) kept.destroy(kept.object);
  for (DIR* dir : open_folders_) closedir(dir);
}

ReadCache::Tables* ReadCache::Make_Tables() {
  return new (storage_.allocate(sizeof(Tables), alignof(Tables))) Tables(&storage_);
}

// Lower_Names fills its table on first use even through a const listing. Filling them all
// beforehand leaves later Match_Lower calls with nothing to write, so several threads can make
// them.
void ReadCache::Share_With_Readers() {
  tables_->listings.For_Each([](std::string_view, const std::optional<FolderListing>& listing) {
    if (listing) listing->Lower_Names();
  });
}

const FolderListing* ReadCache::Listing(std::string_view folder) {
  if (last_listing_ && folder == last_folder_) return last_listing_;
  if (parent_ && !tables_->listings.Contains(folder)) {
    if (const FolderListing* listed = parent_->Listed(folder)) {
      last_folder_ = folder;
      return last_listing_ = listed;
    }
  }
  auto [listing, added] = tables_->listings.Emplace(folder, std::in_place, &storage_);
  // A folder that cannot be listed stays in the table as an empty optional, so asking again
  // returns nullptr without another opendir.
  if (added) {
    if (DIR* dir = List_Folder(std::string(folder), **listing)) {
      if (open_folders_.size() < kMaxOpenFolders) {
        open_folders_.push_back(dir);
      } else {
        closedir(dir);
        (*listing)->fd = -1;
      }
    } else {
      listing->reset();
    }
  }
  if (!*listing) return nullptr;
  last_folder_ = folder;
  return last_listing_ = &**listing;
}

// Unlike Listing, this neither opens a folder nor updates the last-folder shortcut; nullptr means
// either not listed yet or not listable.
const FolderListing* ReadCache::Listed(std::string_view folder) const {
  if (last_listing_ && folder == last_folder_) return last_listing_;
  const auto* listing = tables_->listings.Find(folder);
  if (!listing) return parent_ ? parent_->Listed(folder) : nullptr;
  return *listing ? &**listing : nullptr;
}

const CachedBytes* ReadCache::Find_Bytes(std::string_view path) const {
  if (const CachedBytes* kept = tables_->bytes.Find(path)) return kept;
  return parent_ ? parent_->Find_Bytes(path) : nullptr;
}

const CachedBytes& ReadCache::Keep_Bytes(std::string_view path, std::optional<std::string_view> bytes,
                                         std::string_view why) {
  if (bytes) bytes = Store(*bytes);
  return Keep_Stored_Bytes(path, bytes, why);
}

// The bytes are kept as a view, not copied, so they must already lie in memory that lasts as long
// as this cache's contents.
const CachedBytes& ReadCache::Keep_Stored_Bytes(std::string_view path, std::optional<std::string_view> stored,
                                                std::string_view why) {
  const CachedBytes read{stored, Store(why)};
  return *tables_->bytes.Emplace(path).first = read;
}

char* ReadCache::Room(std::size_t size) { return static_cast<char*>(storage_.allocate(size ? size : 1, 1)); }

std::string_view ReadCache::Store(std::string_view text) {
  if (text.empty()) return {};
  return {static_cast<const char*>(std::memcpy(Room(text.size()), text.data(), text.size())), text.size()};
}

// Two kinds of absence: nullptr when no result is kept for the path, a pointer to an empty
// optional when the kept result is that nothing was found.
const std::optional<std::string>* ReadCache::Find_Found(std::string_view path) const {
  const auto found = found_.find(std::string(path));
  if (found == found_.end()) return parent_ ? parent_->Find_Found(path) : nullptr;
  return &found->second;
}

const std::optional<std::string>& ReadCache::Keep_Found(std::string_view path,
                                                        std::optional<std::string> found) {
  return found_.insert_or_assign(std::string(path), std::move(found)).first->second;
}

void ReadCache::Keep_Object(const ParseKey& key, Kept kept) {
  const auto [index, added] = tables_->parsed.Emplace(key, tables_->kept.size());
  if (added) {
    tables_->kept.push_back(kept);
    return;
  }
  // A second object under the same key takes over the old one's slot, and the old one is destroyed
  // at once, so pointers to it end here.
  Kept& old = tables_->kept[*index];
  old.destroy(old.object);
  old = kept;
}

void ReadCache::Clear() {
  // Must come before Release, since the list of kept objects itself lies in the storage.
  for (const Kept& kept : tables_->kept) kept.destroy(kept.object);
  found_.clear();
  for (DIR* dir : open_folders_) closedir(dir);
  open_folders_.clear();
  storage_.Release();  // the tables go with their blocks
  tables_ = Make_Tables();
  last_folder_.clear();
  last_listing_ = nullptr;
}

// A nested scope on the cache already in force owns nothing, so it neither empties what the outer
// scope has gathered nor ends it early.
ReadCacheScope::ReadCacheScope(ReadCache& cache) : outer_(current_cache), owner_(current_cache != &cache) {
  if (!owner_) return;
  cache.Clear();
  current_cache = &cache;
}

ReadCacheScope::~ReadCacheScope() {
  if (!owner_) return;
  current_cache->Clear();
  current_cache = outer_;
}

ReadCache* Current_Read_Cache() { return current_cache; }

// Drops everything, as a write can outdate listings and lookups as well as bytes; views taken from
// the cache earlier must not be used after it.
void Note_Own_Write() {
  if (current_cache) current_cache->Clear();
}

}  // namespace vever::base
