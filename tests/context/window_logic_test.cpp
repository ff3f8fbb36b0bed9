/*
 * Checks the rules behind the window's controls: the paper list that sets the size boxes, the up
 * and down buttons that change a number in a text box, and the check boxes that switch a whole
 * array. Paper choice and buttons are linked by paper_step, which is worked out from the width in
 * Text6 and then used as the step of button 1. Tests go through the control functions and commands
 * or call the logic directly, with the fixture's Context holding the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "context/control_input.h"
#include "context/paper_sizes.h"
#include "context/select_all.h"
#include "context/step_buttons.h"
#include "context_fixture.h"

namespace vever::context {
namespace {

using WindowLogicTest = ContextTest;

// Positions 0, 6 and 12 are absent because they are headings without a size. The step is the width
// divided by 8 and cut: 1783 / 8 = 222.9 gives 222.
TEST_F(WindowLogicTest, PaperChoiceSetsTheSizeBoxesAndTheStep) {
  const struct {
    int index;
    const char* height;
    const char* width;
    int step;
  } cases[] = {
      {1, "841", "1189", 148},  {2, "594", "841", 105},    {3, "420", "594", 74},
      {4, "297", "420", 52},    {5, "210", "297", 37},     {7, "420", "891", 111},
      {8, "420", "1189", 148},  {9, "297", "630", 78},     {10, "297", "841", 105},
      {11, "297", "1051", 131}, {13, "1189", "1682", 210}, {14, "1189", "2523", 315},
      {15, "841", "1783", 222}, {16, "841", "2378", 297},  {17, "594", "1261", 157},
      {18, "594", "1682", 210}, {19, "594", "2102", 262},  {20, "420", "1486", 185},
      {21, "420", "1783", 222}, {22, "420", "2080", 260},  {23, "297", "1261", 157},
      {24, "297", "1471", 183}, {25, "297", "1682", 210},  {26, "297", "1892", 236},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // A height that no paper has, so the check below cannot pass on a value left by the row
    // before.
    ctx.controls.Set_Text("Text5", "1");
    ASSERT_TRUE(Select_Control_Item(ctx, "Combox", c.index));
    EXPECT_EQ(ctx.controls.Text("Text5"), c.height);
    EXPECT_EQ(ctx.controls.Text("Text6"), c.width);
    EXPECT_EQ(ctx.controls.paper_step, c.step);
    EXPECT_EQ(ctx.controls.Text("Combox"), Paper_Sizes()[c.index].item);
  }
}

TEST_F(WindowLogicTest, PaperHeadingKeepsTheBoxesButRecomputesTheStep) {
  for (const int heading : {0, 6, 12}) {
    SCOPED_TRACE(heading);
    ctx.controls.Set_Text("Text5", "123");
    ctx.controls.Set_Text("Text6", "800");  // typed by hand
    // 800 / 8 = 100 is the step expected below.
    ctx.controls.paper_step = 0;
    ASSERT_TRUE(Select_Control_Item(ctx, "Combox", heading));
    EXPECT_EQ(ctx.controls.Text("Text5"), "123");
    EXPECT_EQ(ctx.controls.Text("Text6"), "800");
    EXPECT_EQ(ctx.controls.paper_step, 100);
  }
}

TEST_F(WindowLogicTest, TypingIntoThePaperListChangesNoSize) {
  // The text matches item 1, so the index follows, but the width stays 420 because only a choice
  // from the list runs the size change.
  ASSERT_TRUE(Set_Control_Value(ctx, "Combox", "A0   841    1189"));
  EXPECT_EQ(ctx.controls.List_Index("Combox"), 1);
  EXPECT_EQ(ctx.controls.Text("Text6"), "420");
}

TEST_F(WindowLogicTest, PaperStepOfOddWidths) {
  const struct {
    const char* width;
    // Unreadable text counts as 0, and the cut goes towards zero, so -20 / 8 = -2.5 gives -2. The
    // limit applies to the quotient: clamping the huge width before dividing would give 268435455.
    int step;
  } cases[] = {{"420", 52}, {"7", 0}, {"abc", 0}, {"-20", -2}, {"99999999999", 2147483647}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    ctx.controls.Set_Text("Text6", c.width);
    Update_Paper_Step(ctx.controls);
    EXPECT_EQ(ctx.controls.paper_step, c.step);
  }
}

// Button 1 drops a fraction and has no lower limit. Buttons 2 and 4 go down only from above 1, so
// 1.5 still becomes 0.5. Button 3 moves by 10 and goes down only from above 20, so 21 gives 11.
// Button 5 moves by 0.1 and may go negative, while button 6 moves by 0.05 and never ends below
// 0.05 going down. Unreadable text counts as 0.
TEST_F(WindowLogicTest, StepButtons) {
  const auto up = StepDirection::Up;
  const auto down = StepDirection::Down;
  const struct {
    int button;
    StepDirection direction;
    const char* before;
    const char* after;
  } cases[] = {
      {1, up, "420", "472"},     {1, down, "420", "368"},   {1, up, "420.9", "472"},
      {1, down, "30", "-22"},    {1, up, "abc", "52"},      {2, up, "2", "3"},
      {2, down, "2", "1"},       {2, down, "1", "1"},       {2, down, "0", "0"},
      {2, up, "x", "1"},         {2, down, "1.5", "0.5"},   {3, up, "60", "70"},
      {3, down, "25", "15"},     {3, down, "20", "20"},     {3, down, "21", "11"},
      {4, up, "10", "11"},       {4, down, "1", "1"},       {4, down, "10", "9"},
      {5, up, "10", "10.1"},     {5, down, "0.1", "0.0"},   {5, down, "0.0", "-0.1"},
      {5, down, "-0.1", "-0.2"}, {5, up, "", "0.1"},        {6, up, "0.75", "0.80"},
      {6, down, "0.75", "0.70"}, {6, down, "0.10", "0.05"}, {6, down, "0.05", "0.05"},
      {6, down, "0.12", "0.07"}, {6, down, "-3", "0.05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("UpDown") + std::to_string(c.button) +
                 (c.direction == up ? " up on " : " down on ") + c.before);
    // Buttons are numbered from 1, the table from 0.
    const std::string box(Step_Buttons()[c.button - 1].box);
    ctx.controls.paper_step = 52;
    ctx.controls.Set_Text(box, c.before);
    Press_Step_Button(ctx.controls, c.button, c.direction);
    EXPECT_EQ(ctx.controls.Text(box), c.after);
  }
  EXPECT_THROW(Press_Step_Button(ctx.controls, 7, up), std::logic_error);
}

TEST_F(WindowLogicTest, StepButtonCommands) {
  const struct {
    const char* command;
    const char* box;
    const char* after;
  } cases[] = {
      {"UpDown1.up", "Text6", "420"},      {"UpDown2.up", "Text2(0)", "3"},
      {"UpDown3.down", "Text2(1)", "50"},  {"UpDown4.down", "Text2(2)", "9"},
      {"UpDown5.up", "Text10(0)", "10.1"}, {"UpDown6.down", "Text10(1)", "0.70"},
  };
  // Each command changes a different box, so every row starts from that box's default, such as 60
  // for Text2(1).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const CommandInfo* command = registry.Find(c.command);
    ASSERT_NE(command, nullptr);
    command->run(ctx);  // paper_step is still 0 before the start-up fills the paper list
    EXPECT_EQ(ctx.controls.Text(c.box), c.after);
  }
}

TEST_F(WindowLogicTest, SelectAllProfileLines) {
  // Check2(3) passes its own state on to the whole array.
  ASSERT_TRUE(Set_Control_Value(ctx, "Check2(3)", "0"));
  for (int i = 0; i <= 9; ++i) EXPECT_FALSE(ctx.controls.Checked("Check2(" + std::to_string(i) + ")")) << i;
  ASSERT_TRUE(Set_Control_Value(ctx, "Check2(7)", "1"));
  EXPECT_FALSE(ctx.controls.Checked("Check2(6)"));  // other members select nothing
  // It was off, so the click switches it on and the others with it.
  ASSERT_TRUE(Click_Control(ctx, "Check2(3)"));
  for (int i = 0; i <= 9; ++i) EXPECT_TRUE(ctx.controls.Checked("Check2(" + std::to_string(i) + ")")) << i;
  EXPECT_TRUE(ctx.controls.Checked("Check1(1)"));  // another array is left alone
}

TEST_F(WindowLogicTest, SelectAllHoleItems) {
  const auto members = ctx.controls.Members("chk_zk");
  // chk_zk(0) passes its state to the array except chk_zk(15), which opens switched on and stays
  // so.
  ASSERT_TRUE(Set_Control_Value(ctx, "chk_zk(0)", "0"));
  for (const auto& name : members) EXPECT_EQ(ctx.controls.Checked(name), name == "chk_zk(15)") << name;
  // Now the reverse: switched off by hand, it must stay off when the rest goes on.
  ASSERT_TRUE(Set_Control_Value(ctx, "chk_zk(15)", "0"));
  ASSERT_TRUE(Set_Control_Value(ctx, "chk_zk(0)", "1"));
  for (const auto& name : members) EXPECT_EQ(ctx.controls.Checked(name), name != "chk_zk(15)") << name;
  EXPECT_TRUE(ctx.controls.Checked("chk_zk(14)"));  // 写RQD too
  // Clearing a single member leaves the others as they are.
  ASSERT_TRUE(Set_Control_Value(ctx, "chk_zk(8)", "0"));
  EXPECT_TRUE(ctx.controls.Checked("chk_zk(1)"));
}

}  // namespace
}  // namespace vever::context
