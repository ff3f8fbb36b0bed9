/*
 * Checks how a limit, the amount of work and the core count combine into a thread count of at
 * least one.
 */
#include "base/thread_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace vever::base {
namespace {

TEST(ThreadLimit, WorkTakesTheFewestOfItsMostTheLimitAndTheCores) {
  // hardware_concurrency may return 0 when the count is unknown.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const struct {
    int limit;
    int most;
    int expected;
  } cases[] = {
      {0, 8, std::min(cores, 8)}, {0, 1000, cores}, {3, 8, 3}, {3, 2, 2}, {1, 8, 1}, {0, 0, 1}, {5, -1, 1},
  };
  for (const auto& c : cases) {
    Set_Thread_Limit(c.limit);
    EXPECT_EQ(Threads_For_Work(c.most), c.expected) << "limit " << c.limit << ", most " << c.most;
  }
  // The limit outlasts the test; 0 lets cores and work decide again.
  Set_Thread_Limit(0);
}

}  // namespace
}  // namespace vever::base
