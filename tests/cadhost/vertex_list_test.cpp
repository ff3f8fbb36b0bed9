#include "cadhost/model/vertex_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vever::cadhost {
namespace {

Vertex At(double x) { return Vertex{{x, -x}}; }

std::vector<Vertex> Plain_Run(int count) {
  std::vector<Vertex> run;
  for (int i = 0; i < count; ++i) run.push_back(At(i));
  return run;
}

VertexList Pushed(const std::vector<Vertex>& vertices) {
  VertexList list;
  for (const Vertex& v : vertices) list.push_back(v);
  return list;
}

void Expect_Holds(const VertexList& list, const std::vector<Vertex>& want) {
  ASSERT_EQ(list.size(), want.size());
  EXPECT_EQ(list.empty(), want.empty());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(list[i], want[i]) << i;
  EXPECT_TRUE(std::equal(list.begin(), list.end(), want.begin(), want.end()));
  if (!want.empty()) {
    EXPECT_EQ(list.front(), want.front());
    EXPECT_EQ(list.back(), want.back());
  }
}

// Lists reached every way a list changes between points held inline and vertices held out of line.
TEST(VertexList, HoldsItsVerticesThroughEveryChangeOfRoom) {
  const Vertex wide{{1, -1}, 0.5, 2, 0};
  const Vertex arc{{0, 0}, 0, 0, 0.4};
  const struct {
    std::string name;
    std::function<VertexList()> make;
    std::vector<Vertex> want;
    bool inline_room;
  } cases[] = {
      {"empty", [] { return VertexList(); }, {}, true},
      {"five plain pushed", [] { return Pushed(Plain_Run(5)); }, Plain_Run(5), true},
      {"a sixth plain pushed", [] { return Pushed(Plain_Run(6)); }, Plain_Run(6), false},
      {"long", [] { return Pushed(Plain_Run(40)); }, Plain_Run(40), false},
      {"a bulge pushed first",
       [&] {
         return Pushed({arc, At(1)});
       },
       {arc, At(1)},
       false},
      {"a plain point set inline",
       [] {
         VertexList list = Pushed(Plain_Run(3));
         list.Set(1, At(9));
         return list;
       },
       {At(0), At(9), At(2)},
       true},
      {"a width set on an inline vertex",
       [&] {
         VertexList list = Pushed(Plain_Run(3));
         list.Set(1, wide);
         return list;
       },
       {At(0), wide, At(2)},
       false},
      {"the width taken off again",
       [&] {
         VertexList list{At(0), wide, At(2)};
         list.Set(1, At(1));
         return list;
       },
       Plain_Run(3), false},
      {"from a vector of five", [] { return VertexList(Plain_Run(5)); }, Plain_Run(5), true},
      {"from a list of six", [] { return VertexList{At(0), At(1), At(2), At(3), At(4), At(5)}; },
       Plain_Run(6), false},
      {"reserved past five",
       [] {
         VertexList list;
         list.reserve(8);
         list.push_back(At(0));
         return list;
       },
       {At(0)},
       false},
      {"out of line, cleared",
       [] {
         VertexList list = Pushed(Plain_Run(9));
         list.clear();
         return list;
       },
       {},
       true},
      {"out of line, cut to three",
       [] {
         VertexList list = Pushed(Plain_Run(9));
         list.resize(3);
         return list;
       },
       Plain_Run(3), false},
      {"grown to seven copies",
       [] {
         VertexList list = Pushed(Plain_Run(2));
         list.resize(7, At(1));
         return list;
       },
       {At(0), At(1), At(1), At(1), At(1), At(1), At(1)},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VertexList list = c.make();
    Expect_Holds(list, c.want);
    EXPECT_EQ(list.Holds_Inline(), c.inline_room);
    EXPECT_EQ(list.Heap_Bytes() == 0, c.inline_room);
    if (!c.inline_room) {
      EXPECT_GE(list.Heap_Bytes(), c.want.size() * sizeof(Vertex));
    }
    EXPECT_EQ(list, VertexList(c.want));  // equal across the ways of holding them

    // A copy holds the vertices in the least room they fit.
    const bool fits_inline =
        c.want.size() <= VertexList::kInline &&
        std::all_of(c.want.begin(), c.want.end(), [](const Vertex& v) { return v.Plain(); });
    const VertexList copy = list;
    Expect_Holds(copy, c.want);
    EXPECT_EQ(copy.Holds_Inline(), fits_inline);

    VertexList assigned_over_inline{At(7)};
    assigned_over_inline = list;
    VertexList assigned_over_heap = Pushed(Plain_Run(12));
    assigned_over_heap = copy;
    assigned_over_heap = assigned_over_heap;  // NOLINT: self-assignment keeps the list
    Expect_Holds(assigned_over_inline, c.want);
    Expect_Holds(assigned_over_heap, c.want);

    VertexList moved = std::move(list);
    Expect_Holds(moved, c.want);
    EXPECT_EQ(moved.Holds_Inline(), c.inline_room);
    EXPECT_TRUE(list.empty());  // NOLINT: a moved-from list is empty and usable
    list.push_back(At(3));
    Expect_Holds(list, {At(3)});

    VertexList move_assigned = Pushed(Plain_Run(10));
    move_assigned = std::move(moved);
    Expect_Holds(move_assigned, c.want);
    EXPECT_TRUE(moved.empty());  // NOLINT
  }
}

// A copy owns its vertices: changing it leaves the original as it was, in either room.
TEST(VertexList, CopiesAreIndependent) {
  for (const int count : {3, 8}) {
    SCOPED_TRACE(count);
    const VertexList original = Pushed(Plain_Run(count));
    VertexList copy = original;
    copy.Set(0, Vertex{{5, 5}, 1, 1, 0});
    copy.push_back(At(50));
    Expect_Holds(original, Plain_Run(count));
    EXPECT_EQ(copy[0].start_width, 1);
    EXPECT_NE(copy, original);
  }
}

TEST(VertexList, EqualOnlyWithTheSameVertices) {
  const VertexList inline_list{At(0), At(1)};
  VertexList spilled{At(0), Vertex{At(1).p, 0, 0, 0.5}};
  EXPECT_NE(inline_list, spilled);  // a bulge differs
  spilled.Set(1, At(1));
  EXPECT_EQ(inline_list, spilled);
  EXPECT_NE(inline_list, (VertexList{At(0)}));
  EXPECT_NE(inline_list, (VertexList{At(0), At(1), At(2)}));
  EXPECT_NE(inline_list, (VertexList{At(0), At(2)}));
}

}  // namespace
}  // namespace vever::cadhost
