#include "cadhost/model/entity_text.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vever::cadhost {
namespace {

// The text reads as the string it was given; a copy given another string leaves the first as it
// was, and an emptied text holds no room.
TEST(EntityText, HoldsItsStringAndCopiesAreIndependent) {
  EntityText none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none, "");
  EXPECT_EQ(none.Heap_Bytes(), 0u);

  EntityText a = std::string("钻孔 ZK1");
  EntityText b = a;
  b = "ZK2";
  EXPECT_EQ(a.str(), "钻孔 ZK1");
  EXPECT_EQ(b, std::string("ZK2"));
  EXPECT_FALSE(a == b);

  EntityText c = std::move(a);
  EXPECT_EQ(c, "钻孔 ZK1");
  c = b;
  EXPECT_EQ(c, "ZK2");
  c = c;  // NOLINT: assigning itself keeps the text
  EXPECT_EQ(c, "ZK2");

  const std::string long_text(100, 'x');
  EntityText d = long_text;
  EXPECT_EQ(d.size(), 100u);
  EXPECT_GT(d.Heap_Bytes(), 100u);
  d = "";
  EXPECT_TRUE(d.empty());
  EXPECT_EQ(d.Heap_Bytes(), 0u);
}

// Texts of the same string share one copy however they were made; the copy outlives any one of
// them and is freed with the last, on whichever thread.
TEST(EntityText, TextsOfOneStringShareOneCopy) {
  const std::string built = std::string("ZK") + "12";
  EntityText a = built;
  EntityText b = "ZK12";
  EXPECT_TRUE(a.Shares_With(b));
  EXPECT_EQ(a, b);
  {
    EntityText c = a;
    a = "ZK13";
    EXPECT_TRUE(c.Shares_With(b));
  }
  EXPECT_EQ(b.str(), "ZK12");
  EXPECT_FALSE(a.Shares_With(b));

  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&b] {
      for (int i = 0; i < 20000; ++i) {
        EntityText made = "text " + std::to_string(i % 7);
        EntityText copy = b;
        ASSERT_EQ(made.str(), "text " + std::to_string(i % 7));
        ASSERT_TRUE(copy.Shares_With(b));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(EntityText("text 3").str(), "text 3");
  EXPECT_EQ(b.str(), "ZK12");
}

}  // namespace
}  // namespace vever::cadhost
