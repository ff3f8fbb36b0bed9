#include "cadhost/model/entity_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace vever::cadhost {
namespace {

// The text reads as the string it was given; copies are their own, and an emptied text holds
// no room.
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

}  // namespace
}  // namespace vever::cadhost
