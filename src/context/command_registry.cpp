/*
 * Keeps the commands and the change handlers, and wraps each command in the scopes it needs while
 * it runs. Add builds that wrapper and Run_Before puts a further one around it, so callers simply
 * invoke CommandInfo::run. Handlers for changed controls are held apart from the commands and are
 * reached through Run_Change, by exact name or by array name.
 */
#include "context/command_registry.h"

#include <algorithm>
#include <stdexcept>

#include "context/command_history.h"
#include "context/control_input.h"

namespace vever::context {

void CommandRegistry::Add(std::string control, std::string alias, std::string summary, CommandHandler run) {
  if (Find(control) || (!alias.empty() && Find(alias)))
    throw std::logic_error("command registered twice: " + control + " " + alias);
  // control and summary are copied into the lambda because the originals are moved into the table
  // entry below.
  auto counted = [run = std::move(run), control, summary](Context& ctx) {
    // The scopes close in reverse order: the read cache first, then the undo step, then the
    // diagnostics count.
    const CommandDiagnostics per_command(ctx);
    const CommandStep step(ctx, Step_Caption(ctx, control, summary));
    const base::ReadCacheScope reads(ctx.read_cache);
    run(ctx);
  };
  commands_.push_back({std::move(control), std::move(alias), std::move(summary), std::move(counted)});
}

void CommandRegistry::Add_Click(std::string control, std::string alias, std::string summary) {
  const std::string name = control;
  Add(std::move(control), std::move(alias), std::move(summary),
      [name](Context& ctx) { Click_Control(ctx, name); });
}

const CommandInfo* CommandRegistry::Find(std::string_view control_or_alias) const {
  // The alias test keeps an empty search name from matching a command that has no alias.
  for (const auto& command : commands_)
    if (command.control == control_or_alias || (!command.alias.empty() && command.alias == control_or_alias))
      return &command;
  return nullptr;
}

void CommandRegistry::Run_Before(std::string_view control, std::function<bool(Context&)> before) {
  for (auto& command : commands_) {
    if (command.control != control) continue;
    // `before` runs outside the command's own undo step and diagnostics scope, which open inside
    // `run`. With two calls for one command, the step added last runs first and can stop the
    // other.
    command.run = [before = std::move(before), run = std::move(command.run)](Context& ctx) {
      const base::ReadCacheScope reads(ctx.read_cache);  // the step before reads with the command
      if (before(ctx)) run(ctx);
    };
    return;
  }
  throw std::logic_error("no command to run a step before: " + std::string(control));
}

void CommandRegistry::On_Change(std::string control, ChangeHandler handler) {
  change_handlers_.emplace_back(std::move(control), std::move(handler));
}

void CommandRegistry::Run_Change(Context& ctx, std::string_view control) const {
  const ControlName split = Split_Control_Name(control);
  auto handles = [&](const std::string& name) {
    // A change of "zp_zkf(1)" reaches handlers added for "zp_zkf(1)" and for "zp_zkf"; a control
    // outside an array matches by its full name alone.
    return name == control || (split.index >= 0 && name == split.array);
  };
  // Leaves before a step is opened, since an outermost step copies the whole drawing.
  if (std::none_of(change_handlers_.begin(), change_handlers_.end(),
                   [&](const auto& h) { return handles(h.first); }))
    return;
  // A click that draws is undone as one step, as a command is.
  const CommandStep step(ctx, "设置 " + Step_Caption(ctx, std::string(control), {}),
                         CommandStep::Kind::Setting);
  for (const auto& [name, handler] : change_handlers_)
    if (handles(name)) handler(ctx, split.index);
}

}  // namespace vever::context
