#pragma once
// Every command of the main window by control name (with index for arrays: "Command9(1)") and
// by alias ("draw"); the window's buttons and the command line run them through here. It also
// holds the click and choice behaviour of check boxes, options and lists, which runs whenever the
// user (or the command line's --set) changes such a control.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/context.h"

namespace vever::context {

using CommandHandler = std::function<void(Context&)>;
// Told the member index of a control array, -1 for a control outside an array.
using ChangeHandler = std::function<void(Context&, int index)>;

struct CommandInfo {
  std::string control;  // "Command1", "zp_zkf(1)", "WriteDc.Command1", "UpDown2.up"
  std::string alias;    // "draw"; may be empty
  std::string summary;  // one line for --help
  CommandHandler run;
};

class CommandRegistry {
 public:
  // A control name or alias registered twice is a programming error (std::logic_error).
  void Add(std::string control, std::string alias, std::string summary, CommandHandler run);
  // A command that clicks a check box or option as the user does (see Click_Control); its
  // behaviour comes from the change handlers of that control.
  void Add_Click(std::string control, std::string alias, std::string summary);
  const CommandInfo* Find(std::string_view control_or_alias) const;
  // Runs `before` ahead of the command, which then runs only when `before` returns true; a command
  // not registered is a programming error (std::logic_error).
  void Run_Before(std::string_view control, std::function<bool(Context&)> before);
  const std::vector<CommandInfo>& All() const { return commands_; }

  // `control` is one control ("Combox", "zp_zkf(1)") or a whole array ("chk_zk"), whose handler
  // runs for every member.
  void On_Change(std::string control, ChangeHandler handler);
  // Runs the handlers of the control and of its array, in the order they were added.
  void Run_Change(Context& ctx, std::string_view control) const;

 private:
  std::vector<CommandInfo> commands_;
  std::vector<std::pair<std::string, ChangeHandler>> change_handlers_;
};

}  // namespace vever::context
