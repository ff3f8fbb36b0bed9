/*
 * Holds one process-wide thread count in an atomic, so threads may set and read it without a lock.
 */
#include "base/thread_limit.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace vever::base {

namespace {
std::atomic<int> limit{0};
}  // namespace

void Set_Thread_Limit(int threads) { limit.store(std::max(threads, 0), std::memory_order_relaxed); }

int Threads_For_Work(int most) {
  const int set = limit.load(std::memory_order_relaxed);
  // hardware_concurrency may return 0 when the core count is unknown; 1 takes its place.
  const int cores = set > 0 ? set : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::max(1, std::min(cores, most));
}

}  // namespace vever::base
