#pragma once
// The frame command "绘制坐标轴" (Command2) and the profile-line command "绘制剖面线" (Command3).
#include "context/command_registry.h"
#include "context/context.h"

namespace vever::profile {

void Click_Command2(context::Context& ctx);
void Click_Command3(context::Context& ctx);

// The profile lines whose Check2 boxes are set, in drawing order; shared with the one-pass command.
void Draw_Checked_Profile_Lines(context::Context& ctx);

void Register_Profile_Commands(context::CommandRegistry& registry);

}  // namespace vever::profile
