#include "cadhost/model/entity_text.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <unordered_map>

namespace vever::cadhost {

struct EntityText::Copy {
  std::atomic<std::uint32_t> holders{1};
  std::string text;
};

namespace {

// The copies by their text, in shards by the text's hash so that threads making texts at once
// seldom wait for each other. A copy's count reaches 0 only under its shard's lock, where it is
// also found, so a copy found is never one being freed.
struct Shard {
  std::mutex mutex;
  std::unordered_map<std::string_view, EntityText::Copy*> by_text;  // keys view the copies' texts
};
constexpr std::size_t kShards = 64;

Shard& Shard_Of(std::string_view text) {
  static Shard* const shards = new Shard[kShards];  // left at exit, like the drawings using them
  return shards[std::hash<std::string_view>{}(text) % kShards];
}

}  // namespace

const std::string& EntityText::str() const {
  static const std::string empty;
  return copy_ ? copy_->text : empty;
}

EntityText::Copy* EntityText::Find(std::string_view text) {
  if (text.empty()) return nullptr;
  Shard& copies = Shard_Of(text);
  const std::lock_guard lock(copies.mutex);
  if (auto found = copies.by_text.find(text); found != copies.by_text.end()) {
    found->second->holders.fetch_add(1, std::memory_order_relaxed);
    return found->second;
  }
  auto* copy = new Copy{.text = std::string(text)};
  try {
    copies.by_text.emplace(copy->text, copy);
  } catch (...) {
    delete copy;
    throw;
  }
  return copy;
}

void EntityText::Hold(Copy* copy) {
  if (copy) copy->holders.fetch_add(1, std::memory_order_relaxed);
}

void EntityText::Release(Copy* copy) {
  if (!copy) return;
  // Not the last holder: no lock.
  std::uint32_t holders = copy->holders.load(std::memory_order_relaxed);
  while (holders > 1) {
    if (copy->holders.compare_exchange_weak(holders, holders - 1, std::memory_order_acq_rel)) return;
  }
  Shard& copies = Shard_Of(copy->text);
  const std::lock_guard lock(copies.mutex);
  if (copy->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    copies.by_text.erase(copy->text);
    delete copy;
  }
}

std::size_t EntityText::Heap_Bytes() const {
  if (!copy_) return 0;
  const std::size_t bytes = sizeof(Copy) + (copy_->text.capacity() > 15 ? copy_->text.capacity() + 1 : 0);
  const std::size_t holders = copy_->holders.load(std::memory_order_relaxed);
  return (bytes + holders - 1) / holders;
}

std::ostream& operator<<(std::ostream& out, const EntityText& text) { return out << text.str(); }

}  // namespace vever::cadhost
