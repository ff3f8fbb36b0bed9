/*
 * Pins the state that Build_Default_Controls returns. A hand-written table holds the expected
 * kind, page, caption, text, switch state and list of each control, and the first test walks it
 * against the built state, then compares the names as sets so that an extra control on either side
 * is reported. Later tests cover what the table has no column for: list data, the file pattern,
 * the order inside control arrays and the exceptions for wrong names or positions. The
 * name-splitting test needs no state, and the others build their own, so no test depends on
 * another.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "context/control_state.h"
#include "context/main_window_state.h"

namespace vever::context {
namespace {

using K = ControlKind;

// One row of the table, filled by position, so the order of the fields must match the rows. The
// list position is not a field; Expected_Selection supplies it.
struct Expected {
  const char* name;
  K kind;
  // Zero-based page of zptab(0), in the order of its six items, so 3 is 图框. It is -1 for what lies
  // on no page: the tab control itself, the status bar, the timer and the controls of WriteDc.
  int tab;
  const char* caption;
  const char* text;
  // The switch state of check boxes and option buttons. Rows of other kinds hold false, and that
  // is compared as well.
  bool on;
  // Empty by default, so rows without a list can leave it out and still assert that the control
  // has no items.
  std::vector<std::string> items = {};
};

// The windows as they open, control by control.
const std::vector<Expected>& Expected_Controls() {
  // Built once, on the first call, and handed out by reference. Rows are looked up by name, so
  // their order is free and follows the pages only for reading. A control added to the windows
  // needs a row here, or the comparison of the names fails.
  static const std::vector<Expected> rows = {
      {"zptab(0)", K::Tab, -1, "", "", false, {"文件选择", "常规选项", "钻孔绘制", "图框", "图例", "其它"}},
      {"StatusBar1", K::StatusBar, -1, "", "", false},
      {"Timer1", K::Timer, -1, "", "", false},
      // 文件选择
      {"labzp", K::Label, 0, "剖面数据文件：", "", false},
      {"txt_zppath", K::TextBox, 0, "", "F:\\GongCheng\\mlq\\pm1-1", false},
      {"labzk", K::Label, 0, "钻孔数据路径：", "", false},
      {"txt_zkpath", K::TextBox, 0, "", "F:\\GongCheng\\mlq", false},
      {"Frame1(1)", K::Frame, 0, "文件", "", false},
      {"Drive1", K::DriveList, 0, "", "", false},
      {"Dir1", K::FolderList, 0, "", "", false},
      {"File1", K::FileList, 0, "", "", false},
      {"chk_jc", K::CheckBox, 0, "绘图前检查数据", "", false},
      {"cmd_jc", K::CommandButton, 0, "数据检查", "", false},
      {"Command15", K::CommandButton, 0, "网 络", "", false},
      {"Command1", K::CommandButton, 0, "一次绘图", "", false},
      {"Command14", K::CommandButton, 0, "帮  助", "", false},
      {"Command12", K::CommandButton, 0, "关  于", "", false},
      // 常规选项
      {"fram1", K::Frame, 1, "", "", false},
      {"Frame1(0)", K::Frame, 1, "坐标轴设置", "", false},
      {"Combo3", K::ComboBox, 1, "", "黄海高程", false, {"高程", "吴凇高程", "珠基高程", "黄海高程"}},
      {"Frame5", K::Frame, 1, "说明栏设置", "", false},
      {"Option1(0)", K::OptionButton, 1, "水平距离", "", true},
      {"Option1(1)", K::OptionButton, 1, "水平桩号", "", false},
      {"Label8(0)", K::Label, 1, "水平桩号格式：", "", false},
      {"Text13(0)", K::TextBox, 1, "", "0+000", false},
      {"Label8(1)", K::Label, 1, "钻孔桩号格式：", "", false},
      {"Text13(1)", K::TextBox, 1, "", "0+000", false},
      {"Check1(1)", K::CheckBox, 1, "钻孔位置", "", true},
      {"Check1(2)", K::CheckBox, 1, "钻孔间距", "", true},
      {"Check1(3)", K::CheckBox, 1, "静力触探", "", false},
      {"Check1(4)", K::CheckBox, 1, "工程地质分段", "", false},
      {"Check1(5)", K::CheckBox, 1, "工程地质说明", "", false},
      {"Frame2", K::Frame, 1, "剖面图参数", "", false},
      {"Check2(7)", K::CheckBox, 1, "地形线", "", true},
      {"Check2(6)", K::CheckBox, 1, "风化线", "", true},
      {"Check2(8)", K::CheckBox, 1, "开挖线", "", true},
      {"Check2(9)", K::CheckBox, 1, "库水位", "", true},
      {"Check2(5)", K::CheckBox, 1, "剖面方向", "", true},
      {"Check2(0)", K::CheckBox, 1, "水位线", "", true},
      {"Check2(4)", K::CheckBox, 1, "相交剖面", "", true},
      {"Check2(1)", K::CheckBox, 1, "地质构造面", "", true},
      {"Check2(2)", K::CheckBox, 1, "工程地质说明", "", true},
      {"Check2(3)", K::CheckBox, 1, "全部参数", "", true},
      {"Command2", K::CommandButton, 1, "绘制坐标轴", "", false},
      {"Command3", K::CommandButton, 1, "绘制剖面线", "", false},
      // 钻孔绘制
      {"Frame4", K::Frame, 2, "钻孔选择", "", false},
      {"zp_zkf(0)", K::OptionButton, 2, "全部钻孔", "", true},
      {"zp_zkf(1)", K::OptionButton, 2, "单个钻孔", "", false},
      {"Combo2", K::ComboBox, 2, "", "", false},
      {"Frame9", K::Frame, 2, "绘制钻孔参数选择", "", false},
      {"chk_zk(0)", K::CheckBox, 2, "所有参数", "", true},
      {"chk_zk(8)", K::CheckBox, 2, "画钻孔", "", true},
      {"chk_zk(10)", K::CheckBox, 2, "写孔深-高程", "", true},
      {"chk_zk(11)", K::CheckBox, 2, "绘制钻孔颜色", "", true},
      {"chk_zk(4)", K::CheckBox, 2, "岩性填充", "", true},
      {"chk_zk(15)", K::CheckBox, 2, "静力触探", "", true},
      {"chk_zk(3)", K::CheckBox, 2, "稳定水位", "", true},
      {"chk_zk(1)", K::CheckBox, 2, "取样", "", true},
      {"chk_zk(2)", K::CheckBox, 2, "标贯", "", true},
      {"chk_zk(6)", K::CheckBox, 2, "渗透系数", "", true},
      {"chk_zk(12)", K::CheckBox, 2, "透水率", "", true},
      {"chk_zk(13)", K::CheckBox, 2, "岩芯采取率", "", true},
      {"chk_zk(14)", K::CheckBox, 2, "写RQD", "", false},
      {"chk_zk(7)", K::CheckBox, 2, "风化界线", "", true},
      {"Combo6", K::ComboBox, 2, "", "复杂", false, {"复杂", "简单"}},
      {"Command4", K::CommandButton, 2, "绘制钻孔参数", "", false},
      // 图框
      {"Frame6(0)", K::Frame, 3, "图幅选择", "", false},
      {"Label1(4)", K::Label, 3, "图框尺寸", "", false},
      {"Label4", K::Label, 3, "高", "", false},
      {"Text5", K::TextBox, 3, "", "297", false},
      {"Label2", K::Label, 3, "宽", "", false},
      {"Text6", K::TextBox, 3, "", "420", false},
      {"UpDown1", K::UpDown, 3, "", "", false},
      {"Label6(0)", K::Label, 3, "幅面选择", "", false},
      {"Combox", K::ComboBox, 3, "", "A3   297    420", false,
       {"基本幅面及图框尺寸", "A0   841    1189", "A1   594    841", "A2   420    594",
        "A3   297    420", "A4   210    297", "加长幅面（第二选择）", "A3x3   420    891",
        "A3x4   420    1189", "A4x3   297    630", "A4x4   297    841", "A4x5   297    1051",
        "加长幅面（第三选择）", "A0x2   1189    1682", "A0x3   1189    2523", "A1x3   841    1783",
        "A1x4   841    2378", "A2x3   594    1261", "A2x4   594    1682", "A2x5   594    2102",
        "A3x5   420    1486", "A3x6   420    1783", "A3x7   420    2080", "A4x6   297    1261",
        "A4x7   297    1471", "A4x8   297    1682", "A4x9   297    1892"}},
      {"Frame14", K::Frame, 3, "图签内容", "", false},
      {"Label1(10)", K::Label, 3, "工程名称", "", false},
      {"Text7(0)", K::TextBox, 3, "", "", false},
      {"Label1(5)", K::Label, 3, "图 名 上", "", false},
      {"Text7(1)", K::TextBox, 3, "", "", false},
      {"Label1(12)", K::Label, 3, "图 名 下", "", false},
      {"Text7(2)", K::TextBox, 3, "", "", false},
      {"Label1(13)", K::Label, 3, "比    例", "", false},
      {"Text7(3)", K::TextBox, 3, "", "", false},
      {"Label1(14)", K::Label, 3, "图    号", "", false},
      {"Text7(4)", K::TextBox, 3, "", "", false},
      {"Label1(6)", K::Label, 3, "勘测单位", "", false},
      {"Text7(5)", K::TextBox, 3, "", "地质大队", false},
      {"Label1(11)", K::Label, 3, "设计阶段", "", false},
      {"Combo1", K::ComboBox, 3, "", "初步设计", false,
       {"规划选点", "可行性研究", "初步设计", "补充初步设计", "技施设计"}},
      {"Command16", K::CommandButton, 3, "初始化图签", "", false},
      {"Check4", K::CheckBox, 3, "绘制图签", "", true},
      {"Frame7", K::Frame, 3, "插入点坐标", "", false},
      {"Label6(1)", K::Label, 3, "X", "", false},
      {"Text8", K::TextBox, 3, "", "-75", false},
      {"Label6(2)", K::Label, 3, "Y", "", false},
      {"Text9", K::TextBox, 3, "", "-35", false},
      {"Check3", K::CheckBox, 3, "屏幕点选", "", false},
      {"Frame10", K::Frame, 3, "绘制方向", "", false},
      {"Option2(0)", K::OptionButton, 3, "水平", "", true},
      {"Option2(1)", K::OptionButton, 3, "垂直", "", false},
      {"Command10", K::CommandButton, 3, "绘制图框", "", false},
      // 图例
      {"Command8", K::CommandButton, 4, "图例初始化", "", false},
      {"Command5", K::CommandButton, 4, "存    盘", "", false},
      {"Text1", K::MultiLineText, 4, "", "Text1", false},
      {"Frame3", K::Frame, 4, "图例绘制设置", "", false},
      {"Label1(0)", K::Label, 4, "几列：", "", false},
      {"Text2(0)", K::TextBox, 4, "", "2", false},
      {"UpDown2", K::UpDown, 4, "", "", false},
      {"Label1(3)", K::Label, 4, "列宽：", "", false},
      {"Text2(1)", K::TextBox, 4, "", "60", false},
      {"UpDown3", K::UpDown, 4, "", "", false},
      {"Label1(7)", K::Label, 4, "行距：", "", false},
      {"Text2(2)", K::TextBox, 4, "", "10", false},
      {"UpDown4", K::UpDown, 4, "", "", false},
      {"Label1(1)", K::Label, 4, "X：", "", false},
      {"Text3", K::TextBox, 4, "", "0", false},
      {"Label1(2)", K::Label, 4, "Y：", "", false},
      {"Text4", K::TextBox, 4, "", "0", false},
      {"check5", K::CheckBox, 4, "屏幕点选", "", true},
      {"Command6", K::CommandButton, 4, "绘    制", "", false},
      // 其它
      {"Command7", K::CommandButton, 5, "写图名", "", false},
      {"Command11", K::CommandButton, 5, "书写地层代号", "", false},
      {"Command17", K::CommandButton, 5, "绘制平洞", "", false},
      {"Command9(1)", K::CommandButton, 5, "绘制任意坐标网", "", false},
      {"Command13", K::CommandButton, 5, "导出地形线坐标", "", false},
      {"Frame8", K::Frame, 5, "书写图名设置：", "", false},
      {"Label3(0)", K::Label, 5, "字  高：", "", false},
      {"Text10(0)", K::TextBox, 5, "", "10", false},
      {"UpDown5", K::UpDown, 5, "", "", false},
      {"Label3(1)", K::Label, 5, "字宽比：", "", false},
      {"Text10(1)", K::TextBox, 5, "", "0.75", false},
      {"UpDown6", K::UpDown, 5, "", "", false},
      {"Label5", K::Label, 5, "字体：", "", false},
      {"Combo4", K::ComboBox, 5, "", "华文新魏", false, {"宋体", "仿宋体", "华文新魏", "隶书", "楷书"}},
      {"Frame11", K::Frame, 5, "绘制任意坐标网设置", "", false},
      {"Label7(0)", K::Label, 5, "左下角X;", "", false},
      {"Text11(0)", K::TextBox, 5, "", "362502", false},
      {"Label7(1)", K::Label, 5, "左下角y;", "", false},
      {"Text11(1)", K::TextBox, 5, "", "676849", false},
      {"Command18(0)", K::CommandButton, 5, "点选", "", false},
      {"Label7(3)", K::Label, 5, "右上角X;", "", false},
      {"Text11(2)", K::TextBox, 5, "", "362507", false},
      {"Label7(4)", K::Label, 5, "右上角y;", "", false},
      {"Text11(3)", K::TextBox, 5, "", "676854", false},
      {"Command18(1)", K::CommandButton, 5, "点选", "", false},
      {"Label7(5)", K::Label, 5, "网格线：", "", false},
      {"Combo5", K::ComboBox, 5, "", "网格线", false, {"十子丝", "网格线"}},
      {"Label7(6)", K::Label, 5, "十字丝大小：", "", false},
      {"Text12(1)", K::TextBox, 5, "", "5", false},
      {"Label7(2)", K::Label, 5, "比例;", "", false},
      {"Text12(0)", K::TextBox, 5, "", "10000", false},
      // 书写地层代号
      {"WriteDc.Frame1", K::Frame, -1, "代号内容", "", false},
      {"WriteDc.Label1(2)", K::Label, -1, "主体字：", "", false},
      {"WriteDc.Combo3", K::ComboBox, -1, "", "Q", false,
       {"Q", "R", "K", "J", "T", "P", "C", "D", "S", "O", "∈", "Z"}},
      {"WriteDc.Label1(1)", K::Label, -1, "下标：", "", false},
      {"WriteDc.Combo2", K::ComboBox, -1, "", "4", false, {"1", "2", "3", "4", "1d"}},
      {"WriteDc.Label1(0)", K::Label, -1, "上标：", "", false},
      {"WriteDc.Combo1", K::ComboBox, -1, "", "al", false,
       {"al", "l", "al+l", "al+pl", "s", "el", "edl", "1d"}},
      {"WriteDc.Frame2", K::Frame, -1, "字体设置", "", false},
      {"WriteDc.Label1(3)", K::Label, -1, "主体字高：", "", false},
      {"WriteDc.Text1(0)", K::TextBox, -1, "", "5.0", false},
      {"WriteDc.UpDown1(0)", K::UpDown, -1, "", "", false},
      {"WriteDc.Label1(4)", K::Label, -1, "字宽比例：", "", false},
      {"WriteDc.Text1(1)", K::TextBox, -1, "", "0.75", false},
      {"WriteDc.UpDown1(1)", K::UpDown, -1, "", "", false},
      {"WriteDc.Command1", K::CommandButton, -1, "绘      图", "", false},
  };
  return rows;
}

// Selections at start, where a list has one.
int Expected_Selection(const std::string& name) {
  // The match is on the full name, so WriteDc.Combo3 is not meant here and gets -1. Position 3 of
  // Combo3 is 黄海高程, the same as its text. Other combo boxes show a text without a selected
  // position: Combo6 opens with 复杂, its item 0, yet its index is -1.
  if (name == "Combo3") return 3;
  // The windows open on the first page, 文件选择.
  if (name == "zptab(0)") return 0;
  return -1;
}

TEST(ControlDefaults, EveryControlAsTheWindowsOpen) {
  const ControlState state = Build_Default_Controls();
  std::set<std::string> expected_names;
  for (const Expected& row : Expected_Controls()) {
    // Adds the control's name to each failure below, since the compared values alone would not
    // tell which row is wrong.
    SCOPED_TRACE(row.name);
    expected_names.insert(row.name);
    // Stops the test at a missing control, because the lookup that follows throws for an unknown
    // name. The comparison of the names below is then not reached.
    ASSERT_TRUE(state.Has(row.name));
    const Control& control = state.At(row.name);
    EXPECT_EQ(control.kind, row.kind);
    EXPECT_EQ(control.tab, row.tab);
    EXPECT_EQ(control.caption, row.caption);
    EXPECT_EQ(control.text, row.text);
    EXPECT_EQ(control.value, row.on);
    EXPECT_EQ(control.items, row.items);
    // Compared for controls without a list too, for which -1 is expected.
    EXPECT_EQ(control.list_index, Expected_Selection(row.name));
  }
  // The loop above finds controls that are missing; this set finds those that have no row. Both
  // iterators must belong to one container, so Names() must not return a fresh copy on each call.
  const std::set<std::string> actual(state.Names().begin(), state.Names().end());
  EXPECT_EQ(actual, expected_names);
  // A set drops duplicates, so equal sizes prove that no name is listed twice.
  EXPECT_EQ(state.Names().size(), actual.size());
}

TEST(ControlDefaults, ListDetails) {
  const ControlState state = Build_Default_Controls();
  // One number per item, here equal to the item's position, so the four height systems of Combo3
  // carry 0 to 3.
  EXPECT_EQ(state.At("Combo3").item_data, (std::vector<long>{0, 1, 2, 3}));
  EXPECT_EQ(state.At("File1").pattern, "*.PM");
  // The step stays 0 until it is worked out from the paper width, so the default width of 420
  // alone does not set it.
  EXPECT_EQ(state.paper_step, 0);
}

// Array indexes need not be contiguous, so code that visits an array must ask for its members
// instead of counting from 0 to the last index.
TEST(ControlDefaults, ArraysKeepTheirGaps) {
  const ControlState state = Build_Default_Controls();
  EXPECT_FALSE(state.Has("chk_zk(5)"));
  EXPECT_FALSE(state.Has("chk_zk(9)"));
  const auto members = state.Members("chk_zk");
  // Indexes 0 to 15 are sixteen places, and without 5 and 9 fourteen remain.
  ASSERT_EQ(members.size(), 14u);
  EXPECT_EQ(members.front(), "chk_zk(0)");
  // Members come in numeric order, not in table or text order. With 5 absent, position 5 holds
  // index 6. The table would have 15 there, and sorting as text would put 10 to 13 ahead of 2 and
  // so give 13.
  EXPECT_EQ(members[5], "chk_zk(6)");
  EXPECT_EQ(members.back(), "chk_zk(15)");
  // Eight of these sit on page 3 and five on page 4, so an array may span pages. The labels of
  // WriteDc are not counted, because the prefix is part of the array name.
  EXPECT_EQ(state.Members("Label1").size(), 13u);
  EXPECT_EQ(state.Members("WriteDc.Label1").size(), 5u);
}

// A wrong name or position throws std::logic_error instead of giving an empty value or creating a
// control. Callers that take names from outside must check them first, for example with Has.
TEST(ControlDefaults, MissingControlIsAProgrammingError) {
  ControlState state = Build_Default_Controls();
  // The same object seen as const, so that a read-only lookup is shown to throw too.
  const ControlState& read_only = state;
  EXPECT_THROW(state.At("chk_zk(5)"), std::logic_error);
  EXPECT_THROW(read_only.Text("Text99"), std::logic_error);
  // The table has both Check4 and check5, so the spelling must be copied exactly.
  EXPECT_THROW(state.Set_Checked("check4", true), std::logic_error);  // names keep their case
  Control duplicate;
  // Text5 is already there, and the name alone is enough for the refusal; the other fields stay at
  // their defaults.
  duplicate.name = "Text5";
  EXPECT_THROW(state.Add(duplicate), std::logic_error);
  // Combo6 has two items, at 0 and 1, so 2 is the first position past the end.
  EXPECT_THROW(state.Select_Item("Combo6", 2), std::logic_error);
}

// A name splits only when a non-empty array name is followed by a number in brackets. Otherwise
// the whole text comes back as the array with index -1, so a malformed name is returned unchanged
// and does not throw.
TEST(ControlNames, SplitIntoArrayAndIndex) {
  // The odd rows mark the limits: letters in the brackets, nothing before them, and a minus sign
  // are each refused. A window prefix with its dot stays in the array part, so WriteDc.Text1(0)
  // gives WriteDc.Text1 and 0.
  const struct {
    const char* name;
    const char* array;
    int index;
  } cases[] = {
      {"chk_zk(8)", "chk_zk", 8},       {"Command9(1)", "Command9", 1},
      {"Text5", "Text5", -1},           {"WriteDc.Text1(0)", "WriteDc.Text1", 0},
      {"Combox", "Combox", -1},         {"odd(x)", "odd(x)", -1},
      {"(3)", "(3)", -1},               {"neg(-1)", "neg(-1)", -1},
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
