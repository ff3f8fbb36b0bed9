#include "base/read_cache.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>

#include "base/text_codec.h"

namespace vever::base {

namespace {

thread_local ReadCache* current_cache = nullptr;

std::optional<FolderListing> List_Folder(const std::string& folder) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::nullopt;
  FolderListing listing;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    listing.names.emplace(name, entry->d_type);
    auto [slot, added] = listing.by_lower.try_emplace(To_Lower_Ascii(name), name);
    if (!added && name < slot->second) slot->second = name;
  }
  closedir(dir);
  return listing;
}

}  // namespace

const FolderListing* ReadCache::Listing(const std::string& folder) {
  auto found = listings_.find(folder);
  if (found == listings_.end()) found = listings_.emplace(folder, List_Folder(folder)).first;
  return found->second ? &*found->second : nullptr;
}

const CachedBytes* ReadCache::Find_Bytes(const std::string& path) const {
  const auto found = bytes_.find(path);
  return found == bytes_.end() ? nullptr : &found->second;
}

const CachedBytes& ReadCache::Keep_Bytes(const std::string& path, const std::optional<std::string>& bytes,
                                         std::string why) {
  CachedBytes read{bytes ? std::optional<std::string_view>(Store(*bytes)) : std::nullopt, std::move(why)};
  return bytes_.insert_or_assign(path, std::move(read)).first->second;
}

std::string_view ReadCache::Store(std::string_view bytes) {
  constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
  if (bytes.empty()) return {};
  if (bytes.size() > block_left_) {
    // A file larger than a block gets one of its own; the open block stays open.
    const std::size_t size = std::max(bytes.size(), kBlockBytes);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    if (size > kBlockBytes)
      return {static_cast<const char*>(std::memcpy(blocks_.back().get(), bytes.data(), bytes.size())),
              bytes.size()};
    block_next_ = blocks_.back().get();
    block_left_ = size;
  }
  char* stored = block_next_;
  std::memcpy(stored, bytes.data(), bytes.size());
  block_next_ += bytes.size();
  block_left_ -= bytes.size();
  return {stored, bytes.size()};
}

const std::optional<std::string>* ReadCache::Find_Found(const std::string& path) const {
  const auto found = found_.find(path);
  return found == found_.end() ? nullptr : &found->second;
}

const std::optional<std::string>& ReadCache::Keep_Found(const std::string& path,
                                                        std::optional<std::string> found) {
  return found_.insert_or_assign(path, std::move(found)).first->second;
}

void ReadCache::Clear() {
  listings_.clear();
  found_.clear();
  bytes_.clear();
  blocks_.clear();
  block_next_ = nullptr;
  block_left_ = 0;
  parsed_.clear();
}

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

void Note_Own_Write() {
  if (current_cache) current_cache->Clear();
}

}  // namespace vever::base
