/*
 * Checks what holders of element pointers and caches can rely on in ChunkedList: appending leaves
 * existing elements at their addresses, edits in the middle keep the order of the rest, and the
 * storage id stays the same on appending but changes when the contents are replaced.
 */
#include "cadhost/model/chunked_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vever::cadhost {
namespace {

using ::testing::ElementsAre;

// Across many chunk boundaries: what was added stays where it is, in order, while the list grows.
TEST(ChunkedList, ElementsNeverMoveWhileTheListGrows) {
  ChunkedList<std::string> list;
  list.push_back("first");
  const std::string* first = &list[0];
  std::vector<const std::string*> addresses;
  for (int i = 0; i < 5000; ++i) {
    list.push_back(std::to_string(i) + " long enough to live on the heap");
    addresses.push_back(&list.back());
  }
  EXPECT_EQ(first, &list[0]);
  EXPECT_EQ(*first, "first");
  // The list is one ahead of the recorded addresses because "first" sits at index 0.
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(addresses[i], &list[i + 1]) << i;
    ASSERT_EQ(list[i + 1], std::to_string(i) + " long enough to live on the heap") << i;
  }
  EXPECT_EQ(list.end() - list.begin(), 5001);
}

// Removing index 3 shifts the later values down by one, so indexes 10 to 34 then hold 11 to 35.
// Fourteen values remain, and the two put in front make sixteen, which is why index 16 is the
// first one out of range.
TEST(ChunkedList, EditsKeepTheOrderOfTheRest) {
  ChunkedList<int> list;
  for (int i = 0; i < 40; ++i) list.push_back(i);
  list.erase(list.begin() + 3);
  list.erase(list.begin() + 10, list.begin() + 35);
  const std::vector<int> front = {-2, -1};
  list.insert(list.begin(), front.begin(), front.end());
  EXPECT_THAT(std::vector<int>(list.begin(), list.end()),
              ElementsAre(-2, -1, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 36, 37, 38, 39));
  std::stable_partition(list.begin(), list.end(), [](int v) { return v % 2 != 0; });
  EXPECT_THAT(std::vector<int>(list.begin(), list.end()),
              ElementsAre(-1, 1, 5, 7, 9, 37, 39, -2, 0, 2, 4, 6, 8, 10, 36, 38));
  EXPECT_THROW(list.at(16), std::out_of_range);
}

// A cache of element addresses can tell a list replaced as a whole from one only appended to.
TEST(ChunkedList, StorageIdChangesWhenTheElementsAreReplaced) {
  ChunkedList<int> list{1, 2};
  const auto id = list.Storage_Id();
  list.push_back(3);
  EXPECT_EQ(list.Storage_Id(), id);
  list = {7};
  EXPECT_NE(list.Storage_Id(), id);

  const auto assigned = list.Storage_Id();
  // The list ends up with the same single value 7 as before, so only the id can tell a cache that
  // its addresses are stale.
  list.clear();
  list.shrink_to_fit();
  list.push_back(7);
  EXPECT_NE(list.Storage_Id(), assigned);

  ChunkedList<int> moved = std::move(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(moved, (ChunkedList<int>{7}));
}

}  // namespace
}  // namespace vever::cadhost
