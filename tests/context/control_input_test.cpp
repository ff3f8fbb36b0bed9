/*
 * Drives controls by name, as a user or script would, and checks the stored state, the refusals
 * and the handlers that run. Setting a value, selecting a list item and clicking are separate ways
 * in: bad input is reported by a false result, and which handlers run depends on the way taken.
 * The last test covers the registry that finds commands by control name or alias.
 */
#include "context/control_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context_fixture.h"

namespace vever::context {
namespace {

using ControlInputTest = ContextTest;

// An option button accepts only being switched on; it goes off when another of its array is
// chosen. The message of each refusal must name the control.
TEST_F(ControlInputTest, ValuesAControlCannotTake) {
  const struct {
    const char* control;
    const char* value;
    const char* named;
  } cases[] = {
      {"Text99", "1", "Text99"},         {"Check4", "yes", "Check4"},   {"Check4", "2", "Check4"},
      {"Option2(1)", "0", "Option2(1)"}, {"Command1", "1", "Command1"}, {"Label4", "x", "Label4"},
      {"UpDown1", "1", "UpDown1"},       {"File1", "a.PM", "File1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control) + "=" + c.value);
    const base::Status status = Set_Control_Value(ctx, c.control, c.value);
    EXPECT_FALSE(status);
    EXPECT_NE(status.message.find(c.named), std::string::npos) << status.message;
  }
  // Check4 opens switched on, so the refused values yes and 2 have left it unchanged.
  EXPECT_TRUE(ctx.controls.Checked("Check4"));
  EXPECT_FALSE(Select_Control_Item(ctx, "Combo6", 2));
  // -1 is valid and clears the selection, so -2 is the first refused position below the list.
  EXPECT_FALSE(Select_Control_Item(ctx, "Combo6", -2));
  EXPECT_FALSE(Select_Control_Item(ctx, "Text5", 0));
  EXPECT_FALSE(Click_Control(ctx, "Text5"));
  EXPECT_EQ(ctx.controls.List_Index("Combo6"), -1);
}

TEST_F(ControlInputTest, TextsChecksOptionsAndLists) {
  ASSERT_TRUE(Set_Control_Value(ctx, "Text7(1)", "某某坝址"));
  ASSERT_TRUE(Set_Control_Value(ctx, "Text1", "a\nb"));
  ASSERT_TRUE(Set_Control_Value(ctx, "Check3", "1"));
  ASSERT_TRUE(Set_Control_Value(ctx, "Option2(1)", "1"));
  ASSERT_TRUE(Set_Control_Value(ctx, "Combo3", "吴凇高程"));
  ASSERT_TRUE(Set_Control_Value(ctx, "Combo4", "魏碑"));
  EXPECT_EQ(ctx.controls.Text("Text7(1)"), "某某坝址");
  EXPECT_EQ(ctx.controls.Text("Text1"), "a\nb");
  EXPECT_TRUE(ctx.controls.Checked("Check3"));
  EXPECT_TRUE(ctx.controls.Checked("Option2(1)"));
  EXPECT_FALSE(ctx.controls.Checked("Option2(0)"));
  EXPECT_EQ(ctx.controls.List_Index("Combo3"), 1);
  EXPECT_EQ(ctx.controls.List_Index("Combo4"), -1);  // a typed font not in the list
  EXPECT_EQ(ctx.controls.Text("Combo4"), "魏碑");
  ASSERT_TRUE(Select_Control_Item(ctx, "Combo3", -1));
  EXPECT_EQ(ctx.controls.Text("Combo3"), "");

  std::string text;
  // Starts at 0 so that the -1 read from the empty Combo2 shows that the call wrote it.
  int index = 0;
  ASSERT_TRUE(Control_Value_Text(ctx, "Option2(0)", text));
  EXPECT_EQ(text, "0");
  ASSERT_TRUE(Control_Value_Text(ctx, "Command10", text));
  EXPECT_EQ(text, "绘制图框");
  ASSERT_TRUE(Control_Index(ctx, "Combo2", index));
  EXPECT_EQ(index, -1);
  EXPECT_FALSE(Control_Index(ctx, "Check3", index));
  EXPECT_FALSE(Control_Value_Text(ctx, "nothing", text));
}

TEST_F(ControlInputTest, ChangeHandlersRunAsTheToolkitRunsThem) {
  std::vector<std::string> calls;
  // Registered under the array name, one handler serves all members and gets the index of the one
  // that changed. A control outside an array passes -1.
  registry.On_Change("zp_zkf",
                     [&](Context&, int index) { calls.push_back("zp_zkf " + std::to_string(index)); });
  registry.On_Change("Check4",
                     [&](Context&, int index) { calls.push_back("Check4 " + std::to_string(index)); });
  registry.On_Change("Combo1",
                     [&](Context& c, int) { calls.push_back("Combo1 " + c.controls.Text("Combo1")); });

  ASSERT_TRUE(Set_Control_Value(ctx, "zp_zkf(1)", "1"));
  ASSERT_TRUE(Set_Control_Value(ctx, "zp_zkf(1)", "1"));  // an option click always runs
  ASSERT_TRUE(Set_Control_Value(ctx, "Check4", "1"));     // already set: no click
  ASSERT_TRUE(Set_Control_Value(ctx, "Check4", "0"));
  ASSERT_TRUE(Set_Control_Value(ctx, "Combo1", "技施设计"));  // typing is not a choice
  // The handler already sees the new text, so the choice is stored before it runs.
  ASSERT_TRUE(Select_Control_Item(ctx, "Combo1", 0));
  // The command of an option button selects it and runs the handler too, which makes the last
  // entry zp_zkf 0.
  registry.Find("zp_zkf(0)")->run(ctx);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"zp_zkf 1", "zp_zkf 1", "Check4 -1", "Combo1 规划选点", "zp_zkf 0"}));
  EXPECT_TRUE(ctx.controls.Checked("zp_zkf(0)"));
  EXPECT_FALSE(ctx.controls.Checked("zp_zkf(1)"));
}

TEST_F(ControlInputTest, RegistryFindsByControlOrAliasAndRefusesTwins) {
  registry.Add("Command2", "axes", "draw the axes", [](Context&) {});
  EXPECT_EQ(registry.Find("axes"), registry.Find("Command2"));
  // An indexed name does not fall back to the plain one.
  EXPECT_EQ(registry.Find("Command2(0)"), nullptr);
  EXPECT_EQ(registry.Find(""), nullptr);
  // The control name alone makes it a twin; the empty alias plays no part.
  EXPECT_THROW(registry.Add("Command2", "", "again", [](Context&) {}), std::logic_error);
  EXPECT_THROW(registry.Add("Command3", "axes", "same alias", [](Context&) {}), std::logic_error);
  for (const char* name : {"Command12", "Command14", "Command15", "zp_zkf(0)", "UpDown1.up", "UpDown6.down"})
    EXPECT_NE(registry.Find(name), nullptr) << name;
}

}  // namespace
}  // namespace vever::context
