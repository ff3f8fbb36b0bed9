/*
 * Tests undo and redo of drawing edits. A DrawingStep comes either from comparing the drawing
 * before and after an edit, or from Erase and Replace, which make the edit themselves and return
 * the step for it. Apply switches the drawing to the other side of the step, so applying the same
 * step twice undoes and then redoes. DrawingHistory keeps the steps in order, walks them with Undo
 * and Redo, and drops the oldest ones when they exceed a byte budget.
 */
#include "cadhost/model/drawing_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace vever::cadhost {
namespace {

Entity Text_At(const std::string& handle, double x, const std::string& text = "t") {
  Text t;
  t.props.handle = handle;
  t.text = text;
  t.insertion = {x, 0};
  return t;
}

Entity Line_At(const std::string& handle, double y) {
  Line line;
  line.props.handle = handle;
  line.start = {0, y};
  line.end = {10, y};
  return line;
}

// Five entities in model space, one in paper space, a second layer.
Drawing Small_Drawing() {
  Drawing d;
  for (int i = 0; i < 5; ++i) d.model_space.push_back(Text_At(std::to_string(100 + i), i));
  d.paper_space.push_back(Line_At("P1", 1));
  d.layers.push_back({"WALL", 3, "Continuous"});
  d.next_handle = 0x200;
  return d;
}

TEST(DrawingStep, UndoRestoresTheDrawingExactlyAndRedoReappliesIt) {
  const struct {
    const char* what;
    std::function<void(Drawing&)> edit;
  } cases[] = {
      {"append", [](Drawing& d) { d.model_space.push_back(Text_At("200", 9)); }},
      {"erase in the middle",
       [](Drawing& d) { d.model_space.erase(d.model_space.begin() + 1, d.model_space.begin() + 3); }},
      {"change in place", [](Drawing& d) { std::get<Text>(d.model_space[2]).text = "changed"; }},
      {"move to the back",
       [](Drawing& d) {
         // The handles go from 100, 101, 102, 103, 104 to 103, 104, 100, 101, 102; nothing but the
         // order changes.
         std::rotate(d.model_space.begin(), d.model_space.begin() + 3, d.model_space.end());
       }},
      {"erase, insert, change and reorder at once",
       [](Drawing& d) {
         // After the erase the handles are 101 to 104, the insert gives 101, 102, 300, 103, 104,
         // and the swap gives 103, 102, 300, 101, 104. The layer change therefore hits 102, an
         // entity that kept its index while its neighbours moved.
         d.model_space.erase(d.model_space.begin());
         d.model_space.insert(d.model_space.begin() + 2, Line_At("300", 4));
         std::swap(d.model_space[0], d.model_space[3]);
         Props_Of(d.model_space[1]).layer = "WALL";
         d.paper_space.clear();
       }},
      {"tables only",
       [](Drawing& d) {
         // No entity differs here, so the step has to carry the tables, environment, limits,
         // active layer and next handle by itself.
         d.layers.push_back({"NEW", 1, "Continuous"});
         d.environment["MaxHatch"] = "10000000";
         d.limits = Limits{{0, 0}, {841, 594}};
         d.active_layer = "NEW";
         d.next_handle = 0x300;
       }},
      {"repeated handles",
       [](Drawing& d) {
         // Handle 100 already belongs to the first entity and the other new text has none, so
         // handles alone cannot tell the entities apart in this case.
         d.model_space.push_back(Text_At("100", 7));
         d.model_space.push_back(Text_At("", 8));
       }},
  };
  for (const auto& c : cases) {
    const Drawing before = Small_Drawing();
    Drawing drawing = before;
    c.edit(drawing);
    const Drawing after = drawing;
    // Between is handed a temporary copy, which leaves before intact for the comparison after the
    // undo.
    DrawingStep step = DrawingStep::Between(Drawing(before), after, "edit");
    EXPECT_FALSE(step.Empty()) << c.what;
    step.Apply(drawing);
    EXPECT_EQ(drawing, before) << c.what << ": undo";
    step.Apply(drawing);
    EXPECT_EQ(drawing, after) << c.what << ": redo";
  }
}

TEST(DrawingStep, KeepsOnlyWhatChanged) {
  Drawing before;
  // With 2000 entities of 40 characters each, a step that copied the whole drawing would go far
  // over the limits checked below.
  for (int i = 0; i < 2000; ++i)
    before.model_space.push_back(Text_At(std::to_string(1000 + i), i, std::string(40, 'x')));
  Drawing after = before;
  after.model_space.push_back(Text_At("9999", 1));
  const DrawingStep appended = DrawingStep::Between(Drawing(before), after, "append");
  EXPECT_LT(appended.Bytes(), 1000u) << "an appended entity keeps its handle only";

  // The appended text moves to the front and every other entity shifts by one place. Since before
  // lacks that text, this step covers both the addition and the new order.
  std::rotate(after.model_space.begin(), after.model_space.end() - 1, after.model_space.end());
  const DrawingStep moved = DrawingStep::Between(Drawing(before), after, "move");
  EXPECT_LT(moved.Bytes(), Bytes_Of(before) / 4) << "a new draw order keeps handles, not entities";
  EXPECT_TRUE(DrawingStep::Between(Drawing(before), before, "nothing").Empty());
}

TEST(DrawingStep, EraseAndReplaceAreStepsOfTheirOwn) {
  const Drawing before = Small_Drawing();
  Drawing drawing = before;
  // Erase changes the drawing at once and returns the step that brings the entities back. The
  // handle that matches nothing is passed over, so 100, 102 and 103 remain.
  DrawingStep erase = DrawingStep::Erase(drawing, {"101", "104", "missing"}, "删除 2 个对象");
  ASSERT_EQ(drawing.model_space.size(), 3u);
  EXPECT_EQ(Handle_Of(drawing.model_space[1]), "102");
  erase.Apply(drawing);
  EXPECT_EQ(drawing, before);

  // The entity to replace is found by the handle of the new one. When no entity has that handle,
  // as in the last check, the step is empty.
  DrawingStep replace = DrawingStep::Replace(drawing, Text_At("102", 2, "new"), "修改文字");
  EXPECT_EQ(std::get<Text>(drawing.model_space[2]).text, "new");
  replace.Apply(drawing);
  EXPECT_EQ(drawing, before);
  EXPECT_TRUE(DrawingStep::Replace(drawing, Text_At("nowhere", 0), "修改文字").Empty());
}

TEST(DrawingHistory, UndoRedoAndANewStepDropsWhatWasUndone) {
  Drawing drawing = Small_Drawing();
  DrawingHistory history;
  EXPECT_FALSE(history.Undo(drawing));
  const Drawing start = drawing;
  for (const char* caption : {"一次绘图", "图例初始化"}) {
    const Drawing before = drawing;
    drawing.model_space.push_back(Text_At(std::string("A") + caption, 1));
    history.Record(DrawingStep::Between(Drawing(before), drawing, caption));
  }
  history.Record(DrawingStep::Between(Drawing(drawing), drawing, "nothing drawn"));
  EXPECT_EQ(history.Count(), 2u) << "an empty step is dropped unless asked to keep it";
  // The flag keeps a step that changes nothing, so it takes three undos, the first without visible
  // effect, to get back to the start.
  history.Record(DrawingStep::Between(Drawing(drawing), drawing, "命令"), true);
  EXPECT_EQ(history.Undo_Caption(), "命令");
  ASSERT_TRUE(history.Undo(drawing));
  EXPECT_EQ(history.Undo_Caption(), "图例初始化");
  ASSERT_TRUE(history.Undo(drawing));
  ASSERT_TRUE(history.Undo(drawing));
  EXPECT_EQ(drawing, start);
  EXPECT_FALSE(history.Can_Undo());
  ASSERT_TRUE(history.Redo(drawing));
  EXPECT_EQ(history.Redo_Caption(), "图例初始化");

  const Drawing before = drawing;
  drawing.model_space.pop_back();
  // One of the three steps has been redone. Recording a new one drops the two still undone, which
  // leaves the redone step and the erase.
  history.Record(DrawingStep::Erase(drawing, {"100"}, "删除 1 个对象"));
  EXPECT_FALSE(history.Can_Redo());
  EXPECT_EQ(history.Count(), 2u);
}

TEST(DrawingHistory, TheBudgetDropsTheOldestStepsAndKeepsTheNewest) {
  Drawing drawing;
  DrawingHistory history;
  const std::size_t version = history.Version();
  for (int i = 0; i < 10; ++i) {
    const Drawing before = drawing;
    // Each round adds handle i + 1 and removes what was there before, so the drawing holds one
    // text after every step and the steps are of about equal size.
    drawing.model_space.push_back(Text_At(std::to_string(i + 1), i));
    drawing.model_space.erase(drawing.model_space.begin(), drawing.model_space.end() - 1);
    history.Record(DrawingStep::Between(Drawing(before), drawing, "step " + std::to_string(i)));
  }
  const std::size_t one = history.At(9).Bytes();
  // Room for three and a half steps keeps the last three, step 7 to step 9.
  history.Set_Budget(3 * one + one / 2);
  EXPECT_EQ(history.Count(), 3u);
  EXPECT_LE(history.Bytes(), 3 * one + one / 2);
  EXPECT_GT(history.Version(), version);
  EXPECT_EQ(history.At(0).Caption(), "step 7");
  // Undoing steps 9, 8 and 7 leads back to the result of step 6, the text with handle 7.
  while (history.Undo(drawing)) {
  }
  ASSERT_EQ(drawing.model_space.size(), 1u);
  EXPECT_EQ(Handle_Of(drawing.model_space[0]), "7") << "back to the state the oldest kept step began in";
  // All three steps are undone at this point, so the one that is kept must still be there to redo.
  history.Set_Budget(1);
  EXPECT_EQ(history.Count(), 1u) << "one step is kept whatever its size";
  EXPECT_TRUE(history.Redo(drawing));
}

}  // namespace
}  // namespace vever::cadhost
