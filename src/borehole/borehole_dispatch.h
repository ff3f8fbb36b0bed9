#pragma once
// The per-hole dispatch shared by the borehole commands.
#include <string_view>

#include "context/context.h"
#include "draw/guarded_entities.h"

namespace vever::borehole {

// Draws the items of one hole whose chk_zk boxes are set, always in the same order, so later
// items lie on top of earlier ones.
void Draw_Borehole(context::Context& ctx, int hole);

// A check box or option of the main window; a control the window lacks counts as cleared.
bool Box_Set(const context::Context& ctx, std::string_view control);

// draw::Add_Text for the texts of a column, on the layer of column texts when layers go by kind.
std::optional<cadhost::TextObject> Add_Column_Text(context::Context& ctx, const char* step,
                                                   const std::string& text, cadhost::Point at, double height,
                                                   draw::TextLook look = {}, const std::string& file = {});

}  // namespace vever::borehole
