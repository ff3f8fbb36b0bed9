/*
 * Tests picking from the bottom up: how far a point is from what an entity draws, which entity of
 * a drawing is nearest within a tolerance, and how the automation calls answer from a script of
 * picks. A distance may be absent, and an entity without one cannot be picked by it. The search
 * gives the handle of its winner, so the drawings here give their entities short handles. In the
 * last part a queue of points and cancels stands in for the user, and GetPoint and GetEntity
 * consume it in order.
 */
#include "cadhost/automation/pick_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cadhost/cad_fixture.h"

namespace vever::cadhost {
namespace {

// Appends to model space, whose order is the drawing order. The order of the Add calls therefore
// matters to a test about ties.
template <typename T>
void Add(Drawing& d, T entity, const std::string& handle) {
  entity.props.handle = handle;
  d.model_space.push_back(std::move(entity));
}

TEST(DistanceToEntityTest, MeasuresToWhatTheEntityDraws) {
  // Width 4 reaches 2 to each side of the axis, so (5, 1.5) lies in the stroke and (5, 3) is 3 - 2
  // = 1 away from it.
  LwPolyline wide;
  wide.vertices = {Vertex{{0, 0}, 4, 4}, Vertex{{10, 0}}};
  // The centre is (5, 0) and the radius 5. From (5, 1) the nearest drawn points are the two ends,
  // sqrt(5² + 1²) = sqrt(26) away, because the upper half of the circle is not drawn.
  LwPolyline arc;  // a half circle from (0,0) to (10,0) through (5,-5), counter-clockwise
  arc.vertices = {Vertex{{0, 0}, 0, 0, 1}, Vertex{{10, 0}}};
  LwPolyline closed;
  // The closing side runs from (10, 10) back to (0, 0). (5, 5.5) is half a unit above that
  // diagonal, which makes 0.5 / sqrt(2) at right angles to it.
  closed.vertices = {Vertex{{0, 0}}, Vertex{{10, 0}}, Vertex{{10, 10}}};
  closed.closed = true;
  // "ABC" 10 high: its box runs from the insertion point 25.95 to the right, 10.3 up and 0.3 down
  // (the C's round foot).
  Text text;
  text.text = "ABC";
  text.height = 10;
  // The quarter turn maps (x, y) to (-y, x), so the box spans -10.3 to 0.3 in x and 0 to 25.95 in
  // y. (3, 20) is then 3 - 0.3 = 2.7 beside it.
  Text turned = text;  // the same turned a quarter about its insertion point
  turned.rotation = std::numbers::pi / 2;
  Drawing drawing;
  drawing.blocks.push_back({"B", {0, 0}, {Line{{}, {0, 0}, {10, 0}}}});
  // Block B turned a quarter and doubled: its line runs from (100, 0) to (100, 20).
  BlockRef ref{{}, "B", {100, 0}, 2, 2, 1, std::numbers::pi / 2};
  Arc quarter{{}, {0, 0}, 5, 0, std::numbers::pi / 2};
  Hatch hatch;
  // A hatch is measured to its boundary even from within: (5, 9) lies inside the square and is
  // still 1 from the top side.
  hatch.loops.push_back({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}});

  const struct {
    const char* name;
    Entity entity;
    Point at;
    double distance;
  } cases[] = {
      {"segment", Line{{}, {0, 0}, {10, 0}}, {5, 3}, 3},
      {"past the segment end", Line{{}, {0, 0}, {10, 0}}, {13, 4}, 5},
      {"inside a wide stroke", wide, {5, 1.5}, 0},
      {"beside a wide stroke", wide, {5, 3}, 1},
      {"bulged segment", arc, {5, -6}, 1},
      {"beyond the ends of a bulge", arc, {5, 1}, std::sqrt(26.0)},
      {"closing segment", closed, {5, 5.5}, 0.5 / std::sqrt(2.0)},
      {"circle", Circle{{}, {0, 0}, 5}, {0, 7}, 2},
      {"arc inside its sweep", quarter, {0, 6}, 1},
      {"arc outside its sweep", quarter, {0, -5}, std::sqrt(50.0)},
      {"inside a text's box, far from its insertion", text, {22, 8}, 0},
      {"above a text's box", text, {5, 12.3}, 2},
      {"inside a turned text's box", turned, {-8, 20}, 0},
      {"beside a turned text's box", turned, {3, 20}, 2.7},
      {"on a block's contents, far from its insertion", ref, {100, 18}, 0},
      {"beside a block's contents", ref, {101, 15}, 1},
      {"a block that does not exist", BlockRef{{}, "none", {3, 4}}, {3, 4}, INFINITY},
      {"hatch boundary", hatch, {5, 9}, 1},
      {"point", PointEntity{{}, {1, 1}}, {1, 2}, 1},
  };
  for (const auto& c : cases) {
    const auto distance = Distance_To_Entity(drawing, c.entity, c.at);
    // INFINITY in the table marks a case that must give no distance at all, such as a reference to
    // a block the drawing lacks.
    if (std::isinf(c.distance)) {
      EXPECT_FALSE(distance) << c.name;
      continue;
    }
    ASSERT_TRUE(distance) << c.name;
    EXPECT_NEAR(*distance, c.distance, 1e-9) << c.name;
  }
  EXPECT_FALSE(Distance_To_Entity(drawing, UnknownEntity{{}, "MESH"}, {0, 0}));
}

TEST(FindNearestEntityTest, TakesTheNearestWithinToleranceAndTheLastDrawnOnATie) {
  Drawing d;
  Add(d, Line{{}, {0, 0}, {10, 0}}, "A");
  Add(d, Line{{}, {0, 1}, {10, 1}}, "B");
  Add(d, Line{{}, {0, -1}, {10, -1}}, "C");
  Add(d, Circle{{}, {50, 50}, 1}, "D");

  // A is 0.2 away and B 0.8, so the nearer one wins although B is drawn later.
  EXPECT_EQ(Find_Nearest_Entity(d, {5, 0.2}, 2), "A");
  EXPECT_EQ(Find_Nearest_Entity(d, {5, 0.5}, 2), "B");  // A and B equally near: B drawn later
  EXPECT_EQ(Find_Nearest_Entity(d, {5, -3}, 2), "C");   // exactly at the tolerance
  // C lies at y = -1, so this point is 2.01 away and just misses the tolerance that the line
  // before meets exactly.
  EXPECT_EQ(Find_Nearest_Entity(d, {5, -3.01}, 2), std::nullopt);
  EXPECT_EQ(Find_Nearest_Entity(Drawing{}, {0, 0}, 2), std::nullopt);
}

TEST(FindNearestEntityTest, PicksTextsAndBlockReferencesWhereTheyAreDrawn) {
  Drawing d;
  d.blocks.push_back({"MARK", {0, 0}, {Circle{{}, {0, 0}, 1}, Line{{}, {0, 0}, {40, 0}}}});
  Text label;
  label.text = "钻孔编号 ZK1";
  label.insertion = {0, 0};
  label.height = 5;
  Add(d, label, "E");
  Add(d, BlockRef{{}, "MARK", {0, 100}}, "F");

  EXPECT_EQ(Find_Nearest_Entity(d, {30, 3}, 2), "E");      // 30 from the insertion, inside the box
  EXPECT_EQ(Find_Nearest_Entity(d, {38, 100.5}, 2), "F");  // on the block's line, 38 from its insertion
  EXPECT_EQ(Find_Nearest_Entity(d, {20, 50}, 2), std::nullopt);
}

class UtilityPickTest : public testing::CadFixture {
 protected:
  // The member picks is already built when the constructor body runs, so the application gets the
  // address of a finished object.
  UtilityPickTest() { app->Set_Pick_Source(&picks); }
  ScriptedPickSource picks;
};

// Four answers are queued for five calls, so the last call meets an empty queue and must fail like
// a cancel instead of waiting.
TEST_F(UtilityPickTest, ScriptedPicksAnswerInOrder) {
  PolylineObject square = Square(0, 0, 10);
  picks.Queue_Point({3, 4});
  picks.Queue_Point({5, 1});
  picks.Queue_Point({50, 50});
  picks.Queue_Cancel();

  EXPECT_EQ(doc->Utility().GetPoint("角点"), (Point{3, 4}));
  Point at;
  EntityObject picked = doc->Utility().GetEntity(at, "请选择一条直线:'");
  EXPECT_EQ(picked.Handle(), square.Handle());
  EXPECT_EQ(at, (Point{5, 1}));
  EXPECT_THROW(doc->Utility().GetEntity(at, "again"), PickMissed);  // nothing within 2 units
  EXPECT_THROW(doc->Utility().GetPoint("again"), Cad_Error);        // cancelled
  EXPECT_THROW(doc->Utility().GetPoint("again"), Cad_Error);        // queue empty
  // A prompt is recorded for each call, also for the miss, the cancel and the call on the empty
  // queue.
  EXPECT_EQ(picks.prompts.size(), 5u);
  EXPECT_EQ(picks.prompts[1], "请选择一条直线:'");
  EXPECT_TRUE(picks.Empty());
}

}  // namespace
}  // namespace vever::cadhost
