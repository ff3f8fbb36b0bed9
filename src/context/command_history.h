#pragma once
// Whole commands as undo steps of the drawing they change. A step opened inside another (a
// command clicking a check box, a batch of settings) belongs to the outer one.
#include <optional>
#include <string>
#include <vector>

#include "cadhost/automation/automation.h"
#include "context/context.h"

namespace vever::context {

// While alive, what happens to the active drawing becomes one step of its history when the step
// closes, captioned as given. A command that makes a new drawing undoes back to that drawing as it
// was made.
class CommandStep {
 public:
  // A command is a step even when it changed nothing; settings only when they changed the drawing.
  enum class Kind { Command, Setting };
  CommandStep(Context& ctx, std::string caption, Kind kind = Kind::Command);
  ~CommandStep();
  CommandStep(const CommandStep&) = delete;
  CommandStep& operator=(const CommandStep&) = delete;

 private:
  void Record();

  Context& ctx_;
  std::string caption_;
  Kind kind_;
  bool outermost_ = false;
  cadhost::Document* doc_ = nullptr;
  std::optional<cadhost::Drawing> before_;
  std::vector<const cadhost::Document*> existing_;
};

// The caption of a command's step: the control's caption ("一次绘图"), else the first part of the
// command's summary, else the control name.
std::string Step_Caption(const Context& ctx, const std::string& control, const std::string& summary);

// Undoes (redoes) the last step of the active drawing; its caption, or nullopt when there is none.
std::optional<std::string> Undo_Step(Context& ctx);
std::optional<std::string> Redo_Step(Context& ctx);

}  // namespace vever::context
