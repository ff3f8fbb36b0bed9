#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "context/control_state.h"
#include "context/main_window_state.h"

namespace vever::context {
namespace {

using K = ControlKind;

bool Of_Write_Dc(const std::string& name) { return name.starts_with("WriteDc."); }

bool Shows_A_Caption(K kind) {
  return kind == K::Label || kind == K::CheckBox || kind == K::OptionButton || kind == K::CommandButton;
}

// Each control belongs to one window: the writer's controls sit outside the tabs, the main
// window's inside one of its tabs, except the tab control, the status bar and the timer.
TEST(ControlDefaults, EveryControlSitsInItsWindow) {
  const ControlState state = Build_Default_Controls();
  const int tabs = static_cast<int>(state.At("zptab(0)").items.size());
  EXPECT_EQ(tabs, 6);
  std::set<int> used_tabs;
  for (const std::string& name : state.Names()) {
    SCOPED_TRACE(name);
    const Control& control = state.At(name);
    EXPECT_EQ(control.name, name);
    const bool outside_tabs =
        control.kind == K::Tab || control.kind == K::StatusBar || control.kind == K::Timer;
    if (Of_Write_Dc(name) || outside_tabs) {
      EXPECT_EQ(control.tab, -1);
    } else {
      EXPECT_GE(control.tab, 0);
      EXPECT_LT(control.tab, tabs);
      used_tabs.insert(control.tab);
    }
  }
  EXPECT_EQ(used_tabs.size(), static_cast<std::size_t>(tabs)) << "every tab holds controls";
  const std::set<std::string> unique(state.Names().begin(), state.Names().end());
  EXPECT_EQ(unique.size(), state.Names().size());
}

// What a kind shows is what its control holds: captions where the window shows one, items and
// a selection only on lists, a set value only on check boxes and options.
TEST(ControlDefaults, EveryControlHoldsWhatItsKindShows) {
  const ControlState state = Build_Default_Controls();
  for (const std::string& name : state.Names()) {
    SCOPED_TRACE(name);
    const Control& control = state.At(name);
    if (Shows_A_Caption(control.kind)) {
      EXPECT_FALSE(control.caption.empty());
    }
    if (control.value) {
      EXPECT_TRUE(control.kind == K::CheckBox || control.kind == K::OptionButton);
    }
    const bool list = control.kind == K::ComboBox || control.kind == K::ListBox || control.kind == K::Tab;
    if (!list) {
      EXPECT_TRUE(control.items.empty());
      EXPECT_EQ(control.list_index, -1);
    }
    EXPECT_GE(control.list_index, -1);
    EXPECT_LT(control.list_index, static_cast<int>(control.items.size()));
    EXPECT_TRUE(control.item_data.empty() || control.item_data.size() == control.items.size());
    if (control.kind == K::ComboBox) {
      // A combo list shows its selected item, or a text of its own list (or nothing) before a choice.
      if (control.list_index >= 0) {
        EXPECT_EQ(control.text, control.items[control.list_index]);
      } else if (!control.text.empty()) {
        EXPECT_NE(std::find(control.items.begin(), control.items.end(), control.text), control.items.end());
      }
    }
    if (control.kind != K::TextBox && control.kind != K::MultiLineText && control.kind != K::ComboBox) {
      EXPECT_TRUE(control.text.empty());
    }
    EXPECT_TRUE(control.enabled);
    EXPECT_TRUE(control.visible);
  }
}

// Exactly one option of each group is chosen as the window opens.
TEST(ControlDefaults, EachOptionGroupHasOneChoice) {
  const ControlState state = Build_Default_Controls();
  std::set<std::string> groups;
  for (const std::string& name : state.Names()) {
    if (state.At(name).kind == K::OptionButton) groups.insert(Split_Control_Name(name).array);
  }
  EXPECT_EQ(groups, (std::set<std::string>{"Option1", "Option2", "zp_zkf"}));
  for (const std::string& group : groups) {
    int chosen = 0;
    for (const std::string& member : state.Members(group)) chosen += state.Checked(member);
    EXPECT_EQ(chosen, 1) << group;
    EXPECT_TRUE(state.Checked(group + "(0)")) << group;
  }
}

// A few defaults the commands depend on, as the windows open.
TEST(ControlDefaults, DefaultsTheCommandsReadAsTheWindowsOpen) {
  const ControlState state = Build_Default_Controls();
  const struct {
    const char* name;
    K kind;
    const char* caption_or_text;
  } texts[] = {
      {"Command1", K::CommandButton, "一次绘图"},
      {"txt_zppath", K::TextBox, "F:\\GongCheng\\mlq\\pm1-1"},
      {"Text13(0)", K::TextBox, "0+000"},
      {"Combo6", K::ComboBox, "复杂"},
      {"Text5", K::TextBox, "297"},
      {"Text6", K::TextBox, "420"},
      {"Combox", K::ComboBox, "A3   297    420"},
      {"Text7(5)", K::TextBox, "地质大队"},
      {"Combo1", K::ComboBox, "初步设计"},
      {"Text8", K::TextBox, "-75"},
      {"Text9", K::TextBox, "-35"},
      {"Text1", K::MultiLineText, "Text1"},
      {"Text2(0)", K::TextBox, "2"},
      {"Text2(1)", K::TextBox, "60"},
      {"Text2(2)", K::TextBox, "10"},
      {"Text10(1)", K::TextBox, "0.75"},
      {"Combo4", K::ComboBox, "华文新魏"},
      {"Text12(0)", K::TextBox, "10000"},
      {"WriteDc.Combo3", K::ComboBox, "Q"},
      {"WriteDc.Text1(0)", K::TextBox, "5.0"},
      {"WriteDc.Command1", K::CommandButton, "绘      图"},
  };
  for (const auto& row : texts) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(state.Has(row.name));
    const Control& control = state.At(row.name);
    EXPECT_EQ(control.kind, row.kind);
    EXPECT_EQ(row.kind == K::CommandButton ? control.caption : control.text, row.caption_or_text);
  }
  const struct {
    const char* name;
    bool on;
  } boxes[] = {
      {"Check1(1)", true}, {"Check1(3)", false}, {"Check1(4)", false},  {"Check2(3)", true},
      {"chk_zk(0)", true}, {"chk_zk(8)", true},  {"chk_zk(14)", false}, {"chk_zk(15)", true},
      {"Check4", true},    {"Check3", false},    {"check5", true},
  };
  for (const auto& row : boxes) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(state.At(row.name).kind, K::CheckBox);
    EXPECT_EQ(state.Checked(row.name), row.on);
  }
  EXPECT_EQ(state.At("Combo3").list_index, 3);
  EXPECT_EQ(state.At("Combo3").text, "黄海高程");
  EXPECT_EQ(state.At("zptab(0)").items.front(), "文件选择");
  EXPECT_EQ(state.At("zptab(0)").list_index, 0);
  EXPECT_TRUE(state.At("Combo2").items.empty());
}

TEST(ControlDefaults, ListDetails) {
  const ControlState state = Build_Default_Controls();
  EXPECT_EQ(state.At("Combo3").item_data, (std::vector<long>{0, 1, 2, 3}));
  EXPECT_EQ(state.At("File1").pattern, "*.PM");
  EXPECT_EQ(state.paper_step, 0);
}

TEST(ControlDefaults, ArraysKeepTheirGaps) {
  const ControlState state = Build_Default_Controls();
  EXPECT_FALSE(state.Has("chk_zk(5)"));
  EXPECT_FALSE(state.Has("chk_zk(9)"));
  const auto members = state.Members("chk_zk");
  ASSERT_EQ(members.size(), 14u);
  EXPECT_EQ(members.front(), "chk_zk(0)");
  EXPECT_EQ(members[5], "chk_zk(6)");
  EXPECT_EQ(members.back(), "chk_zk(15)");
  EXPECT_EQ(state.Members("Label1").size(), 13u);
  EXPECT_EQ(state.Members("WriteDc.Label1").size(), 5u);
}

TEST(ControlDefaults, MissingControlIsAProgrammingError) {
  ControlState state = Build_Default_Controls();
  const ControlState& read_only = state;
  EXPECT_THROW(state.At("chk_zk(5)"), std::logic_error);
  EXPECT_THROW(read_only.Text("Text99"), std::logic_error);
  EXPECT_THROW(state.Set_Checked("check4", true), std::logic_error);  // names keep their case
  Control duplicate;
  duplicate.name = "Text5";
  EXPECT_THROW(state.Add(duplicate), std::logic_error);
  EXPECT_THROW(state.Select_Item("Combo6", 2), std::logic_error);
}

TEST(ControlNames, SplitIntoArrayAndIndex) {
  const struct {
    const char* name;
    const char* array;
    int index;
  } cases[] = {
      {"chk_zk(8)", "chk_zk", 8}, {"Command9(1)", "Command9", 1},
      {"Text5", "Text5", -1},     {"WriteDc.Text1(0)", "WriteDc.Text1", 0},
      {"Combox", "Combox", -1},   {"odd(x)", "odd(x)", -1},
      {"(3)", "(3)", -1},         {"neg(-1)", "neg(-1)", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ControlName split = Split_Control_Name(c.name);
    EXPECT_EQ(split.array, c.array);
    EXPECT_EQ(split.index, c.index);
  }
}

}  // namespace
}  // namespace vever::context
