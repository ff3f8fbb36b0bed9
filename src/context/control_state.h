#pragma once
// The controls of the main window frm_KR_pmt (and of WriteDc, named "WriteDc.<control>") as plain
// state. Commands read it afresh and may write it; the Qt window binds its widgets to it.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vever::context {

enum class ControlKind {
  Label,
  TextBox,
  MultiLineText,
  ComboBox,
  CheckBox,
  OptionButton,
  CommandButton,
  Frame,
  UpDown,
  ListBox,
  DriveList,
  FolderList,
  FileList,
  Tab,
  StatusBar,
  Timer
};

struct Control {
  std::string name;  // window name: "txt_zppath", "chk_zk(8)", "WriteDc.Combo3"
  ControlKind kind = ControlKind::Label;
  int tab = -1;  // tab of zptab(0), -1 outside the tabs
  std::string caption;
  std::string text;                // text boxes and combo lists
  std::vector<std::string> items;  // combo and list items; the tab captions of zptab(0)
  std::vector<long> item_data;     // empty when the list carries none
  int list_index = -1;             // selected item, -1 when none; the current tab of zptab(0)
  bool value = false;              // check box set / option chosen
  bool enabled = true;
  bool visible = true;
  int up_down_value = 0;  // step buttons
  std::string pattern;    // file lists: the file name pattern ("*.PM")
};

// "chk_zk(8)" -> {"chk_zk", 8}; "WriteDc.Combo3" -> {"WriteDc.Combo3", -1}.
struct ControlName {
  std::string array;
  int index = -1;
};
ControlName Split_Control_Name(std::string_view name);

class ControlState {
 public:
  // Reading or writing a control that does not exist is a programming error: std::logic_error.
  Control& At(std::string_view name);
  const Control& At(std::string_view name) const;
  bool Has(std::string_view name) const;
  void Add(Control control);  // a name already present is a logic_error
  const std::vector<std::string>& Names() const { return order_; }

  std::string Text(std::string_view name) const { return At(name).text; }
  void Set_Text(std::string_view name, std::string text) { At(name).text = std::move(text); }
  bool Checked(std::string_view name) const { return At(name).value; }
  void Set_Checked(std::string_view name, bool on) { At(name).value = on; }
  int List_Index(std::string_view name) const { return At(name).list_index; }

  // Selects list item `index` (-1 clears the selection) and shows its text; out of range is a
  // logic_error.
  void Select_Item(std::string_view name, int index);
  // Chooses an option and clears the other members of its array, as an option group does.
  void Choose_Option(std::string_view name);
  // The members of a control array that exist, in index order ("chk_zk" -> chk_zk(0), (1), ...).
  std::vector<std::string> Members(std::string_view array) const;

  // Millimetres by which UpDown1 steps the paper width; window state kept beside the controls,
  // 0 until the paper-size list is first filled.
  int paper_step = 0;

 private:
  std::map<std::string, Control, std::less<>> controls_;
  std::vector<std::string> order_;
};

}  // namespace vever::context
