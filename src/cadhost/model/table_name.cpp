#include "cadhost/model/table_name.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace vever::cadhost {

namespace {

// The texts by number in blocks that never move: a block is filled under the lock and read
// without it (a number reaches a reader only after its text was stored).
constexpr std::uint32_t kBlockBits = 12;
constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
constexpr std::uint32_t kBlockCount = 1u << 16;

using Block = std::array<const std::string*, kBlockSize>;

constinit std::array<std::atomic<Block*>, kBlockCount> blocks{};

struct SharedNames {
  std::mutex mutex;
  std::unordered_map<std::string, std::uint32_t> ids;  // nodes never move: the texts stay put
  std::uint32_t count = 0;

  SharedNames() { Add(""); }

  std::uint32_t Add(std::string_view text) {
    if (auto found = ids.find(std::string(text)); found != ids.end()) return found->second;
    const std::uint32_t id = count;
    if (id / kBlockSize >= kBlockCount) throw std::length_error("too many distinct names");
    Block* block = blocks[id / kBlockSize].load(std::memory_order_relaxed);
    if (!block) {
      block = new Block{};
      blocks[id / kBlockSize].store(block, std::memory_order_release);
    }
    // Stored last: a failure before leaves no number without its text.
    auto it = ids.emplace(std::string(text), id).first;
    (*block)[id % kBlockSize] = &it->first;
    ++count;
    return id;
  }
};

SharedNames& Shared() {
  static SharedNames* const shared = new SharedNames;  // left at exit, like the drawings using it
  return *shared;
}

// Entities are made in runs with the same few names: the last ones found are tried first,
// without the lock.
struct RecentNames {
  std::array<const std::string*, 8> texts{};
  std::array<std::uint32_t, 8> ids{};
  std::size_t next = 0;
};

}  // namespace

std::uint32_t TableName::Id_Of(std::string_view text) {
  if (text.empty()) return 0;
  thread_local RecentNames recent;
  for (std::size_t i = 0; i < recent.texts.size(); ++i) {
    if (recent.texts[i] && *recent.texts[i] == text) return recent.ids[i];
  }
  SharedNames& shared = Shared();
  std::uint32_t id = 0;
  {
    const std::lock_guard lock(shared.mutex);
    id = shared.Add(text);
  }
  const std::size_t slot = recent.next++ % recent.texts.size();
  recent.texts[slot] = &Text_Of(id);
  recent.ids[slot] = id;
  return id;
}

const std::string& TableName::Text_Of(std::uint32_t id) {
  static const std::string empty;
  if (id == 0) return empty;
  const Block* block = blocks[id >> kBlockBits].load(std::memory_order_acquire);
  return *(*block)[id & (kBlockSize - 1)];
}

std::ostream& operator<<(std::ostream& out, const TableName& name) { return out << name.str(); }

}  // namespace vever::cadhost
