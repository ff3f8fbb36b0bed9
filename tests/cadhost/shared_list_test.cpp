#include "cadhost/model/shared_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace vever::cadhost {
namespace {

// Copies share their elements until one is changed; the change stays in the list it was made to.
TEST(SharedList, CopiesShareUntilOneIsChanged) {
  const SharedList<int> made(std::vector<int>{1, 2, 3});
  SharedList<int> copy = made;
  EXPECT_TRUE(copy.Shares_With(made));
  EXPECT_EQ(copy, made);

  copy[0] = 9;  // a non-const access makes the elements the copy's own
  EXPECT_FALSE(copy.Shares_With(made));
  EXPECT_EQ(made, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(copy, (std::vector<int>{9, 2, 3}));

  SharedList<int> grown = made;
  grown.push_back(4);
  for (int& item : grown) item *= 10;
  EXPECT_EQ(grown, (std::vector<int>{10, 20, 30, 40}));
  EXPECT_EQ(made.size(), 3u);

  SharedList<int> emptied = made;
  emptied.clear();
  EXPECT_TRUE(emptied.empty());
  EXPECT_EQ(emptied, SharedList<int>{});
  EXPECT_EQ(made.front(), 1);
  EXPECT_EQ(SharedList<int>(std::vector<int>{1, 2, 3}), made);  // equal contents, not shared
}

}  // namespace
}  // namespace vever::cadhost
