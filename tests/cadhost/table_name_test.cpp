#include "cadhost/model/table_name.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vever::cadhost {
namespace {

// Names are compared by their shared copy, so the same text must give the same copy however it
// was made, on any thread, and past the few names remembered as recent.
TEST(TableName, TheSameTextIsTheSameNameAndOtherTextIsNot) {
  const std::string built = std::string("地层") + "线";
  const TableName a = "地层线";
  const TableName b = built;
  const TableName c = std::string_view(built);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  EXPECT_EQ(a.str(), "地层线");
  EXPECT_NE(TableName("ZK"), TableName("zk"));  // case is kept; tables ignore it when they look up
  EXPECT_TRUE(TableName().empty());
  EXPECT_EQ(TableName(), TableName(""));

  for (int i = 0; i < 40; ++i) TableName("layer " + std::to_string(i));
  EXPECT_EQ(TableName("layer 3"), TableName(std::string("layer ") + "3"));

  TableName from_thread;
  std::thread([&] { from_thread = TableName(built); }).join();
  EXPECT_EQ(from_thread, a);
}

// The texts are kept in blocks of a few thousand: names made on several threads at once, past a
// block's end, each read back as its own text.
TEST(TableName, ManyNamesMadeOnSeveralThreadsReadBackAsTheirText) {
  constexpr int kThreads = 4, kEach = 3000;
  std::vector<std::vector<TableName>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&made, t] {
      for (int i = 0; i < kEach; ++i) made[t].emplace_back("block " + std::to_string(i * kThreads + t));
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kEach; ++i) {
      ASSERT_EQ(made[t][i].str(), "block " + std::to_string(i * kThreads + t));
      ASSERT_EQ(made[t][i], TableName("block " + std::to_string(i * kThreads + t)));
    }
  }
}

}  // namespace
}  // namespace vever::cadhost
