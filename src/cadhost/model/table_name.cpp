#include "cadhost/model/table_name.h"

#include <array>
#include <mutex>
#include <ostream>
#include <unordered_set>

namespace vever::cadhost {

namespace {

struct SharedNames {
  std::mutex mutex;
  std::unordered_set<std::string> names;  // nodes never move: the pointers handed out stay valid
};

// Entities are made in runs with the same few names: the last ones found are tried first,
// without the lock.
struct RecentNames {
  std::array<const std::string*, 8> names{};
  std::size_t next = 0;
};

}  // namespace

const std::string& TableName::Shared(std::string_view text) {
  thread_local RecentNames recent;
  for (const std::string* name : recent.names) {
    if (name && *name == text) return *name;
  }
  static SharedNames* const shared = new SharedNames;  // left at exit, like the drawings using it
  const std::string* found = nullptr;
  {
    const std::lock_guard lock(shared->mutex);
    found = &*shared->names.emplace(text).first;
  }
  recent.names[recent.next++ % recent.names.size()] = found;
  return *found;
}

std::ostream& operator<<(std::ostream& out, const TableName& name) { return out << name.str(); }

}  // namespace vever::cadhost
