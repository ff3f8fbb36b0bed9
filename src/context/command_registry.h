#pragma once
// Every command of the main window by control name (with index for arrays: "Command9(1)") and
// by alias ("draw"); the window's buttons and the command line run them through here.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "context/context.h"

namespace vever::context {

using CommandHandler = std::function<void(Context&)>;

struct CommandInfo {
  std::string control;             // "Command1", "zp_zkf(1)", "WriteDc.Command1", "UpDown2.up"
  std::string alias;               // "draw"; may be empty
  std::string summary;             // one line for --help
  CommandHandler run;
};

class CommandRegistry {
 public:
  void Add(std::string control, std::string alias, std::string summary, CommandHandler run);
  const CommandInfo* Find(std::string_view control_or_alias) const;
  const std::vector<CommandInfo>& All() const { return commands_; }

 private:
  std::vector<CommandInfo> commands_;
};

}  // namespace vever::context
