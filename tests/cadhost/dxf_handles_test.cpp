#include "cadhost/dxf/dxf_handles.h"

#include <gtest/gtest.h>

#include <set>

namespace vever::cadhost {
namespace {

Drawing With_Handles(const std::vector<std::uint64_t>& handles) {
  Drawing d;
  for (std::uint64_t h : handles) {
    PointEntity point;
    if (h != 0) point.props.handle = Format_Handle(h);
    d.model_space.push_back(point);
  }
  d.next_handle = 1;
  return d;
}

std::vector<std::uint64_t> Many_Short_Runs() {
  std::vector<std::uint64_t> handles;
  for (std::uint64_t run = 0; run < 40; ++run) {
    for (std::uint64_t k = 0; k < 3; ++k) handles.push_back(200 - run * 4 + k);
  }
  return handles;
}

// Entities keep their handles in whatever order they come, and the handles the file needs for
// everything else are the lowest ones no entity holds.
TEST(HandlePlan, KeepsEntityHandlesAndHandsOutTheLowestFreeOnes) {
  const std::vector<std::vector<std::uint64_t>> cases = {
      {1, 2, 4, 7, 9},                 // in order
      {20, 22, 24, 3, 5, 7, 9, 11},    // entities sent to the back ahead of the rest
      {9, 10, 2, 3, 30, 31, 5, 6, 1},  // several runs
      Many_Short_Runs(),               // more runs than are merged
      {6, 0, 3, 6, 2},                 // a missing and a repeated handle
  };
  for (const auto& handles : cases) {
    const Drawing d = With_Handles(handles);
    HandlePlan plan(d);
    std::set<std::uint64_t> used;
    for (std::size_t i = 0; i < handles.size(); ++i) {
      const std::uint64_t h = plan.Entity_Handle(i);
      if (handles[i] != 0 && !used.count(handles[i])) {
        EXPECT_EQ(h, handles[i]);
      }
      EXPECT_TRUE(used.insert(h).second) << "handle " << h << " given twice";
    }
    const std::set<std::uint64_t> taken(handles.begin(), handles.end());
    std::uint64_t expected = 0;
    for (int k = 0; k < 10; ++k) {
      do {
        ++expected;
      } while (taken.count(expected) || used.count(expected));
      const std::uint64_t next = plan.Next_Free();
      EXPECT_EQ(next, expected);
      used.insert(next);
    }
  }
}

}  // namespace
}  // namespace vever::cadhost
