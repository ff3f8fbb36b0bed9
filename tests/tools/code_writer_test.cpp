/*
 * Checks the command that writes a code as up to three texts, a main sign with a subscript and a
 * superscript, at each picked point. Points are queued before the run, which keeps asking until a
 * pick fails through an empty queue or a cancel. The form's boxes supply the signs and the height,
 * and its step buttons change the numbers in them.
 */
#include "tools/code_writer.h"

#include <gmock/gmock.h>

#include "tools_fixture.h"

namespace vever::tools {
namespace {

using testing::ToolsFixture;

class CodeWriterTest : public ToolsFixture {
 protected:
  struct Written {
    std::string text;
    double x, y, height;
    bool operator==(const Written&) const = default;
  };
  std::vector<Written> Written_Texts() {
    std::vector<Written> out;
    for (const cadhost::Text& t : Texts()) out.push_back({t.text, t.insertion.x, t.insertion.y, t.height});
    return out;
  }
};

TEST_F(CodeWriterTest, DefaultsWriteTheCodeAtEveryPickUntilTheQueueRunsOut) {
  picks.Queue_Point({10, 20});
  picks.Queue_Point({100, 200});
  picks.Queue_Point({-5, 0});
  Run("code");
  // For each pick the order is main sign, subscript, superscript. At height 5 both indices stand
  // 3.85 to the right, one 0.2 below and one 3.5 above the point: (10, 20) gives (13.85, 19.8) and
  // (13.85, 23.5).
  const std::vector<Written> expected = {
      {"Q", 10, 20, 5},   {"4", 13.85, 19.8, 2.6},   {"al", 13.85, 23.5, 2.6},
      {"Q", 100, 200, 5}, {"4", 103.85, 199.8, 2.6}, {"al", 103.85, 203.5, 2.6},
      {"Q", -5, 0, 5},    {"4", -1.15, -0.2, 2.6},   {"al", -1.15, 3.5, 2.6},
  };
  const std::vector<Written> got = Written_Texts();
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].text, expected[i].text);
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-9);
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-9);
    EXPECT_NEAR(got[i].height, expected[i].height, 1e-9);
  }
  // The texts start at their points in the active style; the fourth pick found the queue empty.
  for (const cadhost::Text& t : Texts()) {
    EXPECT_EQ(t.halign, cadhost::HAlign::Left);
    EXPECT_EQ(t.width_factor, 1.0);
    EXPECT_EQ(t.style, "FST");
  }
  EXPECT_THAT(picks.prompts, ::testing::Each(std::string(kCodePointPrompt)));
  EXPECT_EQ(picks.prompts.size(), 4u);
  EXPECT_TRUE(Saw_Front(ctx.session.acad_app->Caption()));
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(CodeWriterTest, EpsilonKeepsItsSuperscriptAtAFixedPlace) {
  struct Case {
    std::string height;
    double sub_x, index_height;
  };
  // The subscript moves with the height, to x = 5 and then 10, while the superscript stays at (6,
  // 4). The index heights equal half the height plus 0.1, as in 10 / 2 + 0.1 = 5.1.
  for (const Case& c : {Case{"5", 5, 2.6}, Case{"10", 10, 5.1}}) {
    SCOPED_TRACE(c.height);
    // Written_Texts reads the whole model space, so texts of the first case would spoil the count
    // of three.
    Doc().model_space.clear();
    ctx.controls.Set_Text("WriteDc.Combo3", "∈");
    ctx.controls.Set_Text("WriteDc.Text1(0)", c.height);
    picks.Queue_Point({0, 0});
    Run("WriteDc.Command1");
    const auto got = Written_Texts();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].text, "∈");
    EXPECT_NEAR(got[1].x, c.sub_x, 1e-9);
    EXPECT_NEAR(got[1].y, -0.2, 1e-9);
    EXPECT_NEAR(got[2].x, 6, 1e-9);
    EXPECT_NEAR(got[2].y, 4, 1e-9);
    EXPECT_NEAR(got[1].height, c.index_height, 1e-9);
    EXPECT_NEAR(got[2].height, c.index_height, 1e-9);
  }
}

TEST_F(CodeWriterTest, AnEmptyIndexIsLeftOutAndTheOthersStay) {
  ctx.controls.Set_Text("WriteDc.Combo2", "");
  picks.Queue_Point({1, 1});
  picks.Queue_Cancel();
  picks.Queue_Point({2, 2});  // after the cancel: never asked for
  Run("code");
  const auto got = Written_Texts();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].text, "Q");
  EXPECT_EQ(got[1].text, "al");
  EXPECT_FALSE(ctx.diagnostics.empty());
  // The point queued after the cancel is still there, which shows that the loop ended at the
  // cancel instead of asking again.
  EXPECT_FALSE(picks.Empty());
}

TEST_F(CodeWriterTest, StepButtonsWriteTheirBoxesInTheirForm) {
  struct Case {
    std::string box, start, command;
    int presses;
    std::string expected;
  };
  // The first box steps by 1 with one decimal and may pass below zero (1.0, 0.0, -1.0); text that
  // is not a number counts as 0. The second steps by 0.05 with two decimals.
  const std::vector<Case> cases = {
      {"WriteDc.Text1(0)", "5.0", "WriteDc.UpDown1(0).up", 1, "6.0"},
      {"WriteDc.Text1(0)", "1.0", "WriteDc.UpDown1(0).down", 2, "-1.0"},
      {"WriteDc.Text1(0)", "abc", "WriteDc.UpDown1(0).up", 1, "1.0"},
      {"WriteDc.Text1(1)", "0.75", "WriteDc.UpDown1(1).up", 1, "0.80"},
      {"WriteDc.Text1(1)", "0.75", "WriteDc.UpDown1(1).down", 1, "0.70"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " from " + c.start);
    ctx.controls.Set_Text(c.box, c.start);
    for (int i = 0; i < c.presses; ++i) Run(c.command);
    EXPECT_EQ(ctx.controls.Text(c.box), c.expected);
  }
}

}  // namespace
}  // namespace vever::tools
