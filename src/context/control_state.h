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
  Label, TextBox, MultiLineText, ComboBox, CheckBox, OptionButton, CommandButton, Frame,
  UpDown, ListBox, DriveList, FolderList, FileList, Tab
};

struct Control {
  std::string name;                // window name: "txt_zppath", "chk_zk(8)", "WriteDc.Combo3"
  ControlKind kind = ControlKind::Label;
  int tab = -1;                    // tab of zptab(0), -1 outside the tabs
  std::string caption;
  std::string text;                // text boxes and combo lists
  std::vector<std::string> items;  // combo and list items
  std::vector<long> item_data;
  int list_index = -1;             // selected item, -1 when none
  bool value = false;              // check box set / option chosen
  bool enabled = true;
  bool visible = true;
  int up_down_value = 0;           // step buttons
};

class ControlState {
 public:
  // Reading or writing a control that does not exist is a programming error: std::logic_error.
  Control& At(std::string_view name);
  const Control& At(std::string_view name) const;
  bool Has(std::string_view name) const;
  void Add(Control control);
  const std::vector<std::string>& Names() const { return order_; }

  std::string Text(std::string_view name) const { return At(name).text; }
  void Set_Text(std::string_view name, std::string text) { At(name).text = std::move(text); }
  bool Checked(std::string_view name) const { return At(name).value; }
  void Set_Checked(std::string_view name, bool on) { At(name).value = on; }
  int List_Index(std::string_view name) const { return At(name).list_index; }

 private:
  std::map<std::string, Control, std::less<>> controls_;
  std::vector<std::string> order_;
};

}  // namespace vever::context
