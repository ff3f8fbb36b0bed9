/*
 * Checks that a VertexList gives back the vertices put into it, whether they lie inside the object
 * or in an array on the heap. Small helpers build lists and compare them with a plain vector,
 * which serves as the reference throughout. A table of ways to build a list drives the main test,
 * which puts each result through copying, assignment and moving and checks where the vertices
 * ended up. The remaining tests cover independence of copies, inequality and the sign of zero.
 */
#include "cadhost/model/vertex_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vever::cadhost {
namespace {

// The second coordinate is the negated first, so a list that swapped or mixed up coordinates would
// fail the comparison.
Vertex At(double x) { return Vertex{{x, -x}}; }
Vertex Wide(double x, double start, double end) { return Vertex{{x, -x}, start, end}; }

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

// Takes the list by value and hands it back, so a table row can build and change a list in one
// expression.
VertexList Set_In(VertexList list, std::size_t i, const Vertex& vertex) {
  list.Set(i, vertex);
  return list;
}

// Compares through size, indexing, iterators and both ends, since each could go wrong alone. The
// size check is an ASSERT so that the loop never indexes past a short list; it leaves only this
// helper, and the calling test goes on.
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

// Where a row's list must stand once made. The third value is a list still in its array although
// its vertices would fit inside the object: it stays there itself, but a copy of it goes inline.
enum class Room { kInline, kOutOfLine, kOutOfLineCopiedInline };

// Lists reached every way a list changes between its own room and an array:
// growing, widths and bulges set and taken off, cut, cleared. Each holds its
// vertices, equals the list made from them at once, and keeps them through
// copies and moves; a copy takes the least room.
TEST(VertexList, HoldsItsVerticesThroughEveryChangeOfRoom) {
  const Vertex arc{{0, 0}, 0, 0, 0.4};
  // The rows mark the limits of the inline room: five plain vertices fit, or four when the first
  // has widths, while a width on the third vertex or a bulge needs the array.
  const struct {
    std::string name;
    std::function<VertexList()> make;
    std::vector<Vertex> want;
    Room room;
  } cases[] = {
      {"empty", [] { return VertexList(); }, {}, Room::kInline},
      {"five plain pushed", [] { return Pushed(Plain_Run(5)); }, Plain_Run(5), Room::kInline},
      {"a sixth plain pushed", [] { return Pushed(Plain_Run(6)); }, Plain_Run(6), Room::kOutOfLine},
      {"long", [] { return Pushed(Plain_Run(40)); }, Plain_Run(40), Room::kOutOfLine},
      {"a bulge pushed",
       [&] {
         return Pushed({arc, At(1)});
       },
       {arc, At(1)},
       Room::kOutOfLine},
      {"a wide line pushed",
       [] {
         return Pushed({Wide(0, 4, 4), Wide(1, 4, 4)});
       },
       {Wide(0, 4, 4), Wide(1, 4, 4)},
       Room::kInline},
      {"a plain point set",
       [] { return Set_In(Pushed(Plain_Run(3)), 1, At(9)); },
       {At(0), At(9), At(2)},
       Room::kInline},
      {"an arrowhead: widths on the first of three",
       [] { return Set_In(Pushed(Plain_Run(3)), 0, Wide(0, 0, 1)); },
       {Wide(0, 0, 1), At(1), At(2)},
       Room::kInline},
      {"widths on the second of three, over the points of a longer list",
       [] {
         // All five points are written first so that old coordinates are left behind the cut.
         // Widths then go into that room, and vertex 0 must still read back with widths of 0.
         VertexList list = Pushed(Plain_Run(5));
         list.resize(3);
         list.Set(1, Wide(1, 2, 3));
         return list;
       },
       {At(0), Wide(1, 2, 3), At(2)},
       Room::kInline},
      {"widths on the last of three: no room",
       [] { return Set_In(Pushed(Plain_Run(3)), 2, Wide(2, 1, 1)); },
       {At(0), At(1), Wide(2, 1, 1)},
       Room::kOutOfLine},
      {"a fifth pushed after widths on the first",
       [] {
         VertexList list = Set_In(Pushed(Plain_Run(4)), 0, Wide(0, 1, 1));
         list.push_back(At(4));
         return list;
       },
       {Wide(0, 1, 1), At(1), At(2), At(3), At(4)},
       Room::kOutOfLine},
      {"inline widths taken off",
       [] {
         return Set_In(VertexList{Wide(0, 1, 1), Wide(1, 1, 1)}, 1, At(1));
       },
       {Wide(0, 1, 1), At(1)},
       Room::kInline},
      {"a bulge set on an inline vertex",
       [&] { return Set_In(Pushed(Plain_Run(2)), 0, arc); },
       {arc, At(1)},
       Room::kOutOfLine},
      {"the bulge taken off again",
       [&] {
         // Without the bulge both vertices are plain, yet the list keeps its array; only a copy
         // returns to the inline room.
         return Set_In(VertexList{arc, At(1)}, 0, At(0));
       },
       Plain_Run(2), Room::kOutOfLineCopiedInline},
      {"from a vector of five", [] { return VertexList(Plain_Run(5)); }, Plain_Run(5), Room::kInline},
      {"from a list of six", [] { return VertexList{At(0), At(1), At(2), At(3), At(4), At(5)}; },
       Plain_Run(6), Room::kOutOfLine},
      {"reserved past five",
       [] {
         VertexList list;
         list.reserve(8);
         list.push_back(At(0));
         return list;
       },
       {At(0)},
       Room::kOutOfLineCopiedInline},
      {"out of line, cleared",
       [] {
         VertexList list = Pushed(Plain_Run(9));
         // Clearing gives the array up, unlike the cut to three in the next row, which keeps it.
         list.clear();
         return list;
       },
       {},
       Room::kInline},
      {"out of line, cut to three",
       [] {
         VertexList list = Pushed(Plain_Run(9));
         list.resize(3);
         return list;
       },
       Plain_Run(3), Room::kOutOfLineCopiedInline},
      {"inline widths cut off with their vertices",
       [] {
         // Vertex 1 is cut off with widths 1 and 1. The At(1) pushed into its place must read
         // widths of 0, not those left behind.
         VertexList list{Wide(0, 1, 1), Wide(1, 1, 1), At(2)};
         list.resize(1);
         for (int x : {1, 2, 3}) list.push_back(At(x));
         return list;
       },
       {Wide(0, 1, 1), At(1), At(2), At(3)},
       Room::kInline},
      {"grown to seven copies",
       [] {
         VertexList list = Pushed(Plain_Run(2));
         list.resize(7, At(1));
         return list;
       },
       {At(0), At(1), At(1), At(1), At(1), At(1), At(1)},
       Room::kOutOfLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VertexList list = c.make();
    Expect_Holds(list, c.want);
    const bool inline_room = c.room == Room::kInline;
    EXPECT_EQ(list.Holds_Inline(), inline_room);
    EXPECT_EQ(list.Heap_Bytes() == 0, inline_room);
    if (!inline_room) {
      EXPECT_GE(list.Heap_Bytes(), c.want.size() * sizeof(Vertex));
    }
    // The list built from the vector may be inline while this one is in an array, so equality has
    // to go by the vertices and not by the room.
    EXPECT_EQ(list, VertexList(c.want));

    const VertexList copy = list;
    Expect_Holds(copy, c.want);
    EXPECT_EQ(copy.Holds_Inline(), c.room != Room::kOutOfLine);

    VertexList assigned_over_inline{At(7)};
    assigned_over_inline = list;
    // Twelve vertices are past the inline limit, so this assignment has to replace an existing
    // array, where the one above started inline.
    VertexList assigned_over_heap = Pushed(Plain_Run(12));
    assigned_over_heap = copy;
    assigned_over_heap = assigned_over_heap;  // NOLINT: self-assignment keeps the list
    Expect_Holds(assigned_over_inline, c.want);
    Expect_Holds(assigned_over_heap, c.want);

    VertexList moved = std::move(list);
    Expect_Holds(moved, c.want);
    // A move keeps the room as it was: a list with more array than it needs stays out of line
    // here, though its copy above went inline.
    EXPECT_EQ(moved.Holds_Inline(), inline_room);
    EXPECT_TRUE(list.empty());  // NOLINT: a moved-from list is empty and usable
    list.push_back(At(3));
    Expect_Holds(list, {At(3)});

    VertexList move_assigned = Pushed(Plain_Run(10));
    move_assigned = std::move(moved);
    Expect_Holds(move_assigned, c.want);
    EXPECT_TRUE(moved.empty());  // NOLINT
  }
}

// A copy owns its vertices: changing it leaves the original as it was, in
// either room.
TEST(VertexList, CopiesAreIndependent) {
  // Three plain vertices are held inline and eight in an array.
  for (const int count : {3, 8}) {
    SCOPED_TRACE(count);
    const VertexList original = Pushed(Plain_Run(count));
    VertexList copy = original;
    // The bulge also forces the copy of three out of the inline room, which must not disturb the
    // original.
    copy.Set(0, Vertex{{5, 5}, 1, 1, 0.5});
    copy.push_back(At(50));
    Expect_Holds(original, Plain_Run(count));
    EXPECT_EQ(copy[0].bulge, 0.5);
    EXPECT_NE(copy, original);
  }
}

TEST(VertexList, EqualOnlyWithTheSameVertices) {
  const VertexList inline_list{At(0), At(1)};
  // Each list differs in one respect: a bulge, an end width, a missing vertex, an extra one or a
  // point. The added parentheses keep the macro from splitting its arguments at the commas inside
  // the braces.
  EXPECT_NE(inline_list, (VertexList{At(0), Vertex{At(1).p, 0, 0, 0.5}}));
  EXPECT_NE(inline_list, (VertexList{At(0), Wide(1, 0, 0.5)}));
  EXPECT_NE(inline_list, (VertexList{At(0)}));
  EXPECT_NE(inline_list, (VertexList{At(0), At(1), At(2)}));
  EXPECT_NE(inline_list, (VertexList{At(0), At(2)}));
}

// A -0 width or bulge is no 0: it reads back as given.
TEST(VertexList, KeepsNegativeZeroAsGiven) {
  VertexList list = Pushed(Plain_Run(2));
  list.Set(1, Vertex{{1, -1}, -0.0, 0, -0.0});
  // Comparing with == would not do, because -0.0 == 0.0 holds; only the sign bit shows whether the
  // value was dropped as a plain 0.
  EXPECT_TRUE(std::signbit(list[1].start_width));
  EXPECT_TRUE(std::signbit(list[1].bulge));
  // A copy chooses its room afresh, so the sign has to survive that choice too.
  EXPECT_TRUE(std::signbit(VertexList(list)[1].bulge));
}

}  // namespace
}  // namespace vever::cadhost
