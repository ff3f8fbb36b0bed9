// Every registered command is one undo step of the drawing it changes.
#include "context/command_history.h"

#include <gtest/gtest.h>

#include "cadhost/session.h"
#include "context/control_input.h"
#include "context_fixture.h"

namespace vever::context {
namespace {

// Runs small registered commands against a headless host and checks the active document's history:
// its step count, its captions and the drawing after undo and redo. The commands cover a plain
// change, a run that changes nothing and a command that runs another one twice. Doc() dereferences
// host.Running(), so a test may call it only after the text command has started the host.
class CommandHistoryTest : public ContextTest {
 protected:
  CommandHistoryTest() {
    // Starts the host when needed (as the drawing commands do) and draws one text.
    registry.Add("CommandT", "text", "文字: one text", [](Context& c) {
      cadhost::Ensure_Drawing(c.session, c.ui, {});
      c.session.model_space.AddText("T", {1, 2}, 2.5);
    });
    registry.Add("CommandN", "nothing", "无: draws nothing", [](Context&) {});
    registry.Add("CommandB", "both", "两次: runs the text command twice", [this](Context& c) {
      registry.Find("text")->run(c);
      registry.Find("text")->run(c);
    });
  }
  cadhost::Document& Doc() { return host.Running()->ActiveDocument(); }
};

TEST_F(CommandHistoryTest, ACommandThatMadeItsDrawingUndoesToTheDrawingAsMade) {
  registry.Find("text")->run(ctx);
  ASSERT_EQ(Doc().Data().model_space.size(), 1u);
  const cadhost::Drawing drawn = Doc().Data();
  EXPECT_EQ(Undo_Step(ctx), "文字");
  EXPECT_TRUE(Doc().Data().model_space.empty());
  EXPECT_EQ(Doc().Data(), cadhost::Drawing{}) << "acad.dwt without a template file is the empty drawing";
  EXPECT_EQ(Redo_Step(ctx), "文字");
  EXPECT_EQ(Doc().Data(), drawn);
  EXPECT_EQ(Redo_Step(ctx), std::nullopt);
}

TEST_F(CommandHistoryTest, CommandsInsideACommandAreItsOneStep) {
  registry.Find("text")->run(ctx);
  const cadhost::Drawing one = Doc().Data();
  // The nested runs of the text command add two texts but no steps of their own: 1 + 2 texts, yet
  // only three steps for text, both and nothing.
  registry.Find("both")->run(ctx);
  registry.Find("nothing")->run(ctx);
  ASSERT_EQ(Doc().Data().model_space.size(), 3u);
  EXPECT_EQ(Doc().History().Count(), 3u) << "a command that changed nothing is still a step";
  EXPECT_EQ(Undo_Step(ctx), "无");
  EXPECT_EQ(Undo_Step(ctx), "两次");
  EXPECT_EQ(Doc().Data(), one);
}

TEST_F(CommandHistoryTest, ClicksAreStepsOnlyWhenTheyDraw) {
  registry.Find("text")->run(ctx);
  registry.On_Change("Check1(3)", [](Context& c, int) { c.session.model_space.AddText("C", {5, 5}, 2.5); });
  registry.On_Change("Check1(4)", [](Context&, int) {});
  // A click whose handler draws nothing leaves the count at 1, unlike a command, which counts even
  // then.
  ASSERT_TRUE(Click_Control(ctx, "Check1(4)"));
  EXPECT_EQ(Doc().History().Count(), 1u);
  ASSERT_TRUE(Click_Control(ctx, "Check1(3)"));
  EXPECT_EQ(Doc().History().Count(), 2u);
  // With position 0, rfind can match only at the start, so this is a prefix test.
  EXPECT_EQ(Doc().History().Undo_Caption().rfind("设置 ", 0), 0u) << Doc().History().Undo_Caption();
}

TEST_F(CommandHistoryTest, NothingToUndoWithoutADrawing) {
  EXPECT_EQ(Undo_Step(ctx), std::nullopt);
  // Running a command does not start the host by itself.
  registry.Find("nothing")->run(ctx);
  EXPECT_EQ(host.Running(), nullptr);
}

}  // namespace
}  // namespace vever::context
