#include "cadhost/model/entity_handle.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace vever::cadhost {
namespace {

// A handle is the value of its hex text; it reads back as upper-case hex without leading zeros,
// and a text that is no handle gives none.
TEST(EntityHandle, IsTheValueOfItsHexText) {
  struct Case {
    const char* text;
    std::uint64_t value;
    const char* reads;
  };
  const Case cases[] = {
      {"1F", 0x1F, "1F"},
      {"1f", 0x1F, "1F"},
      {" 002A\r", 0x2A, "2A"},
      {"FFFFFFFFFFFFFFFF", ~0ull, "FFFFFFFFFFFFFFFF"},
      {"10000000000000000", 0, ""},  // 17 digits
      {"ZZ", 0, ""},
      {"0", 0, ""},
      {"", 0, ""},
      {"-1", 0, ""},
      {"1 2", 0, ""},
  };
  for (const Case& c : cases) {
    const EntityHandle handle(c.text);
    EXPECT_EQ(handle.Value(), c.value) << c.text;
    EXPECT_EQ(handle.str(), c.reads) << c.text;
    EXPECT_EQ(handle.empty(), c.value == 0) << c.text;
  }
}

// Compared with a text, a handle equals only its own text; as numbers, handles order by value.
TEST(EntityHandle, ComparesWithTextExactlyAndWithHandlesByValue) {
  const EntityHandle handle("2A");
  EXPECT_EQ(handle, "2A");
  EXPECT_NE(handle, "2a");
  EXPECT_NE(handle, "02A");
  EXPECT_NE(handle, "");
  EXPECT_EQ(EntityHandle(), "");
  EXPECT_EQ(handle, EntityHandle(" 02a"));
  EXPECT_LT(EntityHandle("FF"), EntityHandle("100"));
  EXPECT_EQ("entity " + handle + " gone", "entity 2A gone");
  EXPECT_EQ(std::string(handle), "2A");
  const std::unordered_set<EntityHandle> seen{EntityHandle("2A"), EntityHandle("02A")};
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace vever::cadhost
