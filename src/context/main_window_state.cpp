/*
 * Builds the start state of both windows as data and finds controls in it the way a user names
 * them. Build_Default_Controls runs the table functions through one ControlTable, and their order
 * becomes the order of ControlState::Names(). Controls_As_Shown walks that order to pair a label
 * with the field right after it, so moving a table line can change a caption. Resolve_Control
 * searches the result by Caption_Key, and Restore_Start_Up_Values overwrites some defaults with
 * stored settings.
 */
#include "context/main_window_state.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "base/text_codec.h"
#include "context/context.h"
#include "context/paper_sizes.h"

namespace vever::context {

namespace {

// Writes into a ControlState it does not own, which must outlive it. The tab and prefix last set
// apply to the controls added after them.
class ControlTable {
 public:
  explicit ControlTable(ControlState& state) : state_(state) {}

  void On_Tab(int tab) { tab_ = tab; }

  void Label(std::string name, std::string caption) {
    Add(std::move(name), ControlKind::Label, std::move(caption));
  }
  void Frame(std::string name, std::string caption) {
    Add(std::move(name), ControlKind::Frame, std::move(caption));
  }
  void Button(std::string name, std::string caption) {
    Add(std::move(name), ControlKind::CommandButton, std::move(caption));
  }
  void Step_Buttons(std::string name) { Add(std::move(name), ControlKind::UpDown, {}); }
  void Text(std::string name, std::string text, ControlKind kind = ControlKind::TextBox) {
    Add(std::move(name), kind, {}).text = std::move(text);
  }
  void Check(std::string name, std::string caption, bool set) {
    Add(std::move(name), ControlKind::CheckBox, std::move(caption)).value = set;
  }
  void Option(std::string name, std::string caption, bool chosen) {
    Add(std::move(name), ControlKind::OptionButton, std::move(caption)).value = chosen;
  }
  // The text is not looked up in the items: list_index stays -1 unless the caller sets it through
  // the returned reference, as is done for Combo3.
  Control& Combo(std::string name, std::string text, std::initializer_list<const char*> items) {
    Control& combo = Add(std::move(name), ControlKind::ComboBox, {});
    combo.text = std::move(text);
    for (const char* item : items) combo.items.emplace_back(item);
    return combo;
  }
  Control& Add(std::string name, ControlKind kind, std::string caption) {
    Control control;
    control.name = prefix_ + std::move(name);
    control.kind = kind;
    control.tab = tab_;
    control.caption = std::move(caption);
    // The key is copied before the local control is moved from. The returned reference is to the
    // stored control, so the callers' later writes reach the state; it stays valid while more
    // controls are added, since std::map does not move its nodes.
    const std::string key = control.name;
    state_.Add(std::move(control));
    return state_.At(key);
  }
  void Set_Prefix(std::string prefix) { prefix_ = std::move(prefix); }

 private:
  ControlState& state_;
  int tab_ = -1;
  std::string prefix_;
};

// Runs before any On_Tab call, so these controls keep tab -1. The captions stand in the order of
// the numbers given to On_Tab, 0 to 5, because Place_Of uses a control's tab as the index into
// them.
void Add_Window_Frame(ControlTable& t) {
  Control& tabs = t.Add("zptab(0)", ControlKind::Tab, {});
  tabs.items = {"文件选择", "常规选项", "钻孔绘制", "图框", "图例", "其它"};
  tabs.list_index = 0;
  t.Add("StatusBar1", ControlKind::StatusBar, {});
  t.Add("Timer1", ControlKind::Timer, {});
}

void Add_File_Tab(ControlTable& t) {
  t.On_Tab(0);
  t.Label("labzp", "剖面数据文件：");
  t.Text("txt_zppath", "F:\\GongCheng\\mlq\\pm1-1");
  t.Label("labzk", "钻孔数据路径：");
  t.Text("txt_zkpath", "F:\\GongCheng\\mlq");
  t.Frame("Frame1(1)", "文件");
  t.Add("Drive1", ControlKind::DriveList, {});
  t.Add("Dir1", ControlKind::FolderList, {});
  t.Add("File1", ControlKind::FileList, {}).pattern = "*.PM";  // system files are listed too
  t.Check("chk_jc", "绘图前检查数据", false);                  // the window sets it; scripts draw as before
  t.Button("cmd_jc", "数据检查");
  t.Button("cmd_dr", "导入工作簿");
  t.Button("Command15", "网 络");
  t.Button("Command1", "一次绘图");
  t.Button("Command14", "帮  助");
  t.Button("Command12", "关  于");
}

void Add_General_Tab(ControlTable& t) {
  t.On_Tab(1);
  t.Frame("fram1", "");
  t.Frame("Frame1(0)", "坐标轴设置");
  // Text, items and index must be kept in step by hand: item 3 is "黄海高程", which
  // Restore_Start_Up_Values selects again by number. item_data runs parallel to the items.
  Control& elevation = t.Combo("Combo3", "黄海高程", {"高程", "吴凇高程", "珠基高程", "黄海高程"});
  elevation.item_data = {0, 1, 2, 3};
  elevation.list_index = 3;
  t.Frame("Frame5", "说明栏设置");
  // Adding an option does not clear the others of its group, so the table itself must mark just
  // one as chosen: Option1(0) here, zp_zkf(0) and Option2(0) on later tabs.
  t.Option("Option1(0)", "水平距离", true);
  t.Option("Option1(1)", "水平桩号", false);
  t.Label("Label8(0)", "水平桩号格式：");
  t.Text("Text13(0)", "0+000");
  t.Label("Label8(1)", "钻孔桩号格式：");
  t.Text("Text13(1)", "0+000");
  t.Check("Check1(1)", "钻孔位置", true);
  t.Check("Check1(2)", "钻孔间距", true);
  t.Check("Check1(3)", "静力触探", false);
  t.Check("Check1(4)", "工程地质分段", false);
  t.Check("Check1(5)", "工程地质说明", false);
  t.Frame("Frame2", "剖面图参数");
  t.Check("Check2(7)", "地形线", true);
  t.Check("Check2(6)", "风化线", true);
  t.Check("Check2(8)", "开挖线", true);
  t.Check("Check2(9)", "库水位", true);
  t.Check("chk_pb(1)", "水位线按地形绘制", false);
  t.Check("Check2(5)", "剖面方向", true);
  t.Check("Check2(0)", "水位线", true);
  t.Check("Check2(4)", "相交剖面", true);
  t.Check("Check2(1)", "地质构造面", true);
  t.Check("Check2(2)", "工程地质说明", true);
  t.Check("Check2(3)", "全部参数", true);
  // Off: every entity keeps the layer it has always had; on: one layer per kind (地面线, 钻孔, ...).
  t.Check("chk_tc", "分层绘制", false);
  // The interpretation between the holes, drawn from the files beside the .PM file.
  t.Frame("Frame_js", "剖面解释");
  t.Check("chk_js(0)", "地层界线", false);
  t.Check("chk_js(1)", "地层填充", false);
  t.Check("chk_js(2)", "透水下限线", false);
  t.Check("chk_js(3)", "地下水位线", false);
  t.Button("Command2", "绘制坐标轴");
  t.Button("Command3", "绘制剖面线");
  // The proposed lines: where a unit missing in a hole pinches out, as a fraction of the way from
  // the hole that has it.
  t.Label("lab_js", "尖灭位置");
  t.Text("txt_js", "0.5");
  t.Button("cmd_js", "生成剖面线");
}

void Add_Borehole_Tab(ControlTable& t) {
  t.On_Tab(2);
  t.Frame("Frame4", "钻孔选择");
  t.Option("zp_zkf(0)", "全部钻孔", true);
  t.Option("zp_zkf(1)", "单个钻孔", false);
  t.Combo("Combo2", "", {});
  t.Frame("Frame9", "绘制钻孔参数选择");
  t.Check("chk_zk(0)", "所有参数", true);
  t.Check("chk_zk(8)", "画钻孔", true);
  t.Check("chk_zk(10)", "写孔深-高程", true);
  t.Check("chk_zk(11)", "绘制钻孔颜色", true);
  t.Check("chk_zk(4)", "岩性填充", true);
  t.Check("chk_zk(15)", "静力触探", true);
  t.Check("chk_zk(3)", "稳定水位", true);
  t.Check("chk_zk(1)", "取样", true);
  t.Check("chk_zk(2)", "标贯", true);
  t.Check("chk_zk(6)", "渗透系数", true);
  t.Check("chk_zk(12)", "透水率", true);
  t.Check("chk_zk(13)", "岩芯采取率", true);
  t.Check("chk_zk(14)", "写RQD", false);
  t.Check("chk_zk(7)", "风化界线", true);
  t.Check("chk_pb(0)", "避让标注", false);
  t.Combo("Combo6", "复杂", {"复杂", "简单"});
  t.Button("Command4", "绘制钻孔参数");
}

void Add_Sheet_Tab(ControlTable& t) {
  t.On_Tab(3);
  t.Frame("Frame6(0)", "图幅选择");
  t.Label("Label1(4)", "图框尺寸");
  t.Label("Label4", "高");
  t.Text("Text5", "297");
  t.Label("Label2", "宽");
  t.Text("Text6", "420");
  t.Step_Buttons("UpDown1");
  t.Label("Label6(0)", "幅面选择");
  // The text agrees with Text5 and Text6, 297 by 420, but no item is selected yet. Headings are
  // added as items too, so that a list index is also an index into Paper_Sizes().
  Control& paper = t.Combo("Combox", "A3   297    420", {});
  for (const auto& size : Paper_Sizes()) paper.items.emplace_back(size.item);
  t.Frame("Frame14", "图签内容");
  t.Label("Label1(10)", "工程名称");
  t.Text("Text7(0)", "");
  t.Label("Label1(5)", "图 名 上");
  t.Text("Text7(1)", "");
  t.Label("Label1(12)", "图 名 下");
  t.Text("Text7(2)", "");
  t.Label("Label1(13)", "比    例");
  t.Text("Text7(3)", "");
  t.Label("Label1(14)", "图    号");
  t.Text("Text7(4)", "");
  t.Label("Label1(6)", "勘测单位");
  t.Text("Text7(5)", "地质大队");
  t.Label("Label1(11)", "设计阶段");
  t.Combo("Combo1", "初步设计", {"规划选点", "可行性研究", "初步设计", "补充初步设计", "技施设计"});
  t.Button("Command16", "初始化图签");
  t.Check("Check4", "绘制图签", true);
  t.Frame("Frame7", "插入点坐标");
  t.Label("Label6(1)", "X");
  t.Text("Text8", "-75");
  t.Label("Label6(2)", "Y");
  t.Text("Text9", "-35");
  t.Check("Check3", "屏幕点选", false);
  t.Frame("Frame10", "绘制方向");
  t.Option("Option2(0)", "水平", true);
  t.Option("Option2(1)", "垂直", false);
  t.Button("Command10", "绘制图框");
  // A separate control from chk_pb(0) and chk_pb(1) on other tabs; Members("chk_pb") returns just
  // those two.
  t.Check("chk_pb", "按所选图幅排版", false);
  t.Button("cmd_pb", "自动排版");
}

void Add_Legend_Tab(ControlTable& t) {
  t.On_Tab(4);
  t.Button("Command8", "图例初始化");
  t.Button("Command5", "存    盘");
  t.Text("Text1", "Text1", ControlKind::MultiLineText);
  t.Frame("Frame3", "图例绘制设置");
  t.Label("Label1(0)", "几列：");
  t.Text("Text2(0)", "2");
  t.Step_Buttons("UpDown2");
  t.Label("Label1(3)", "列宽：");
  t.Text("Text2(1)", "60");
  t.Step_Buttons("UpDown3");
  t.Label("Label1(7)", "行距：");
  t.Text("Text2(2)", "10");
  t.Step_Buttons("UpDown4");
  t.Label("Label1(1)", "X：");
  t.Text("Text3", "0");
  t.Label("Label1(2)", "Y：");
  t.Text("Text4", "0");
  t.Check("check5", "屏幕点选", true);
  t.Button("Command6", "绘    制");
}

void Add_Other_Tab(ControlTable& t) {
  t.On_Tab(5);
  t.Button("Command7", "写图名");
  t.Button("Command11", "书写地层代号");
  t.Button("Command17", "绘制平洞");
  t.Button("Command9(1)", "绘制任意坐标网");
  t.Button("Command13", "导出地形线坐标");
  t.Frame("Frame8", "书写图名设置：");
  t.Label("Label3(0)", "字  高：");
  t.Text("Text10(0)", "10");
  t.Step_Buttons("UpDown5");
  t.Label("Label3(1)", "字宽比：");
  t.Text("Text10(1)", "0.75");
  t.Step_Buttons("UpDown6");
  t.Label("Label5", "字体：");
  t.Combo("Combo4", "华文新魏", {"宋体", "仿宋体", "华文新魏", "隶书", "楷书"});
  t.Frame("Frame11", "绘制任意坐标网设置");
  t.Label("Label7(0)", "左下角X;");
  t.Text("Text11(0)", "362502");
  t.Label("Label7(1)", "左下角y;");
  t.Text("Text11(1)", "676849");
  t.Button("Command18(0)", "点选");
  t.Label("Label7(3)", "右上角X;");
  t.Text("Text11(2)", "362507");
  t.Label("Label7(4)", "右上角y;");
  t.Text("Text11(3)", "676854");
  t.Button("Command18(1)", "点选");
  t.Label("Label7(5)", "网格线：");
  t.Combo("Combo5", "网格线", {"十子丝", "网格线"});
  t.Label("Label7(6)", "十字丝大小：");
  t.Text("Text12(1)", "5");
  t.Label("Label7(2)", "比例;");
  t.Text("Text12(0)", "10000");
}

void Add_Code_Writer(ControlTable& t) {
  // Without this the controls would inherit tab 5 from Add_Other_Tab. The prefix keeps names such
  // as Combo3 and Command1, which the main window also uses, from making ControlState::Add throw.
  t.On_Tab(-1);
  t.Set_Prefix("WriteDc.");
  t.Frame("Frame1", "代号内容");
  t.Label("Label1(2)", "主体字：");
  t.Combo("Combo3", "Q", {"Q", "R", "K", "J", "T", "P", "C", "D", "S", "O", "∈", "Z"});
  t.Label("Label1(1)", "下标：");
  t.Combo("Combo2", "4", {"1", "2", "3", "4", "1d"});
  t.Label("Label1(0)", "上标：");
  t.Combo("Combo1", "al", {"al", "l", "al+l", "al+pl", "s", "el", "edl", "1d"});
  t.Frame("Frame2", "字体设置");
  t.Label("Label1(3)", "主体字高：");
  t.Text("Text1(0)", "5.0");
  t.Step_Buttons("UpDown1(0)");
  t.Label("Label1(4)", "字宽比例：");
  t.Text("Text1(1)", "0.75");
  t.Step_Buttons("UpDown1(1)");
  t.Button("Command1", "绘      图");
  t.Set_Prefix({});
}

std::string Setting_Or(const Context& ctx, const char* section, const char* key,
                       const std::string& fallback) {
  return ctx.settings.Find_Value(section, key).value_or(fallback);
}

std::string Join_Folder(const std::string& folder, const std::string& name) {
  // An empty folder gives the bare name, since a leading "/" would point at the root. Either
  // separator at the end is kept, otherwise "/" is added: "F:\mlq" and "PM1" give "F:\mlq/PM1".
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + "/" + name;
}

// Must equal the prefix set in Add_Code_Writer, or Place_Of would give the WriteDc controls an
// empty place.
constexpr std::string_view kWriteDcPrefix = "WriteDc.";

bool Is_Field(ControlKind kind) {
  return kind == ControlKind::TextBox || kind == ControlKind::MultiLineText ||
         kind == ControlKind::ComboBox || kind == ControlKind::ListBox;
}

std::string Place_Of(const ControlState& state, const Control& control) {
  // Tested first because WriteDc controls have tab -1 and would otherwise get the empty place
  // meant for controls outside the tabs.
  if (control.name.starts_with(kWriteDcPrefix)) return kWriteDcCaption;
  const auto& tabs = state.At("zptab(0)").items;
  if (control.tab < 0 || control.tab >= static_cast<int>(tabs.size())) return {};
  return tabs[control.tab];
}

bool Is_Space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00a0' || c == U'\u3000'; }

bool Is_Trailing_Mark(char32_t c) { return c == U':' || c == U'\uff1a' || c == U';' || c == U'\uff1b'; }

// "the caption 'X' names 2 controls: Text8 (图框), Text3 (图例); give ...", suggesting TAB/CAPTION
// only where the tabs tell them apart.
std::string Ambiguity(std::string_view text, const std::vector<const ShownControl*>& candidates) {
  std::string list;
  std::vector<std::string> places;
  for (const ShownControl* candidate : candidates) {
    if (!list.empty()) list += ", ";
    list += candidate->name + " (" + (candidate->place.empty() ? "-" : candidate->place) + ")";
    places.push_back(candidate->place);
  }
  std::sort(places.begin(), places.end());
  // After sorting, equal places are neighbours. The two 点选 buttons share the tab 其它, so
  // TAB/CAPTION could not tell them apart and is not offered; 比例 lies on 图框 and 其它, so there it
  // is.
  const bool by_tab = std::adjacent_find(places.begin(), places.end()) == places.end();
  return "the caption '" + std::string(text) + "' names " + std::to_string(candidates.size()) +
         " controls: " + list + "; give a control name" + (by_tab ? " or TAB/CAPTION" : "");
}

// The controls whose caption reads as `caption`, on the tab or window `place` when it is given.
std::vector<const ShownControl*> Captioned(const std::vector<ShownControl>& shown, std::string_view caption,
                                           const std::string* place) {
  std::vector<const ShownControl*> found;
  const std::string key = Caption_Key(caption);
  // A text of only spaces or colons has an empty key, which would otherwise match controls that
  // have no caption, such as fram1.
  if (key.empty()) return found;
  for (const ShownControl& control : shown) {
    if (control.is_field_label || Caption_Key(control.caption) != key) continue;
    // `place` must already be a Caption_Key, as only the control's side is converted here.
    if (place && Caption_Key(control.place) != *place) continue;
    found.push_back(&control);
  }
  return found;
}

}  // namespace

// Works on code points, so that a full-width colon or an ideographic space is tested as one
// character. Trailing marks are removed after the spaces are gone, so "X：" and "X ：" both become
// "x", and "左下角X;" becomes "左下角x".
std::string Caption_Key(std::string_view caption) {
  std::u32string key;
  const std::u32string points = base::To_Code_Points(caption);
  for (std::size_t i = 0; i < points.size(); ++i) {
    char32_t c = points[i];
    if (Is_Space(c)) continue;
    if (c == U'&') {
      // A single "&" is dropped, also at the end of the caption. For "&&" the index skips the
      // second one and the first goes on into the key.
      if (i + 1 >= points.size() || points[i + 1] != U'&') continue;
      ++i;
    }
    if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    key += c;
  }
  while (!key.empty() && Is_Trailing_Mark(key.back())) key.pop_back();
  return base::From_Code_Points(key);
}

std::vector<ShownControl> Controls_As_Shown(const ControlState& state) {
  std::vector<ShownControl> shown;
  const Control* previous = nullptr;
  for (const std::string& name : state.Names()) {
    const Control& control = state.At(name);
    ShownControl entry{name, Place_Of(state, control), control.caption, false};
    // The places must match so that the last label of one tab cannot caption the first field of
    // the next. A label followed by anything but a field stays an entry of its own.
    const bool labelled = previous && previous->kind == ControlKind::Label && !previous->caption.empty() &&
                          Is_Field(control.kind) && control.caption.empty() &&
                          Place_Of(state, *previous) == entry.place;
    if (labelled) {
      entry.caption = previous->caption;
      // shown.back() is still the label's entry, because each pass adds one entry and the field's
      // own is added below. Marking it makes Captioned return the field alone; otherwise "几列"
      // would name both Label1(0) and Text2(0).
      shown.back().is_field_label = true;
    }
    shown.push_back(std::move(entry));
    previous = &control;
  }
  return shown;
}

// Tries the strictest reading first: an exact, case-sensitive name, then a caption, then tab and
// caption. `name` is written on success only.
base::Status Resolve_Control(const ControlState& state, std::string_view text, std::string& name) {
  if (state.Has(text)) {
    name = std::string(text);
    return base::Status::Success();
  }
  const std::vector<ShownControl> shown = Controls_As_Shown(state);
  std::vector<const ShownControl*> found = Captioned(shown, text, nullptr);
  // The whole text has been tried as a caption by now, so a caption that itself contains "/" can
  // be found. The split is at the first slash: "书写地层代号/下标" looks for 下标 in the WriteDc window and
  // gives WriteDc.Combo2.
  if (const auto slash = text.find('/'); found.empty() && slash != std::string_view::npos) {
    const std::string place = Caption_Key(text.substr(0, slash));
    found = Captioned(shown, text.substr(slash + 1), &place);
  }
  if (found.empty())
    return base::Status::Failure("no control named or captioned '" + std::string(text) + "'");
  if (found.size() > 1) return base::Status::Failure(Ambiguity(text, found));
  name = found.front()->name;
  return base::Status::Success();
}

// Add_Window_Frame must go first, while the table is still on tab -1. A name used twice in the
// tables makes this throw std::logic_error.
ControlState Build_Default_Controls() {
  ControlState state;
  ControlTable table(state);
  Add_Window_Frame(table);
  Add_File_Tab(table);
  Add_General_Tab(table);
  Add_Borehole_Tab(table);
  Add_Sheet_Tab(table);
  Add_Legend_Tab(table);
  Add_Other_Tab(table);
  Add_Code_Writer(table);
  return state;
}

// Needs the controls of Build_Default_Controls in ctx.controls, since writing a missing one
// throws. Each setting falls back on its own: with nothing stored and the folder "F:/work",
// txt_zppath becomes "F:/work/PM1" and txt_zkpath "F:/work".
void Restore_Start_Up_Values(Context& ctx, const std::string& component_folder) {
  ControlState& controls = ctx.controls;
  const std::string profile_folder = Setting_Or(ctx, "pmpath", "pmpath1", component_folder);
  const std::string profile_name = Setting_Or(ctx, "pmpath", "pmName", "PM1");
  controls.Set_Text("txt_zppath", Join_Folder(profile_folder, profile_name));
  controls.Set_Text("txt_zkpath", Setting_Or(ctx, "pmpath", "Zkpath1", component_folder));
  // Also sets the paper step from Text6, which holds 420 after a fresh build: 420 / 8 = 52.5, cut
  // to 52.
  Fill_Paper_Sizes(controls);
  controls.Set_Text("Text7(0)", Setting_Or(ctx, "YXMX", "gchname", "请输入工程名称"));
  controls.Set_Text("Text7(4)", Setting_Or(ctx, "YXMX", "TH", "地-01"));
  controls.At("zptab(0)").list_index = 0;
  controls.Select_Item("Combo3", 3);
}

}  // namespace vever::context
