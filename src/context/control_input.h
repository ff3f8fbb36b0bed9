#pragma once
// What a user does to a control, for the command line and the window alike: typing a text,
// setting a check box, choosing an option or a list item, and reading a control's value back.
// Clicks and choices run the control's change handlers from ctx.commands, as the toolkit does.
#include <string>
#include <string_view>

#include "base/status.h"
#include "context/context.h"

namespace vever::context {

// Text of a text box or combo list (a combo also selects the item of that text, or none);
// "0"/"1" for a check box, whose handlers run when its state changes; "1" chooses an option,
// whose handlers always run. Fails, naming the control, for an unknown control or a value it
// cannot take.
base::Status Set_Control_Value(Context& ctx, std::string_view control, std::string_view value);

// Selects item `index` of a list (-1 clears the selection) and runs its choice handlers.
base::Status Select_Control_Item(Context& ctx, std::string_view control, int index);

// A mouse click: a check box toggles, an option is chosen; then the change handlers run.
base::Status Click_Control(Context& ctx, std::string_view control);

// The text of a text box or combo list, "0"/"1" for a check box or option, the caption of
// anything else. Fails for an unknown control.
base::Status Control_Value_Text(const Context& ctx, std::string_view control, std::string& text);

// The selected index of a list, -1 when none. Fails for an unknown control or one without items.
base::Status Control_Index(const Context& ctx, std::string_view control, int& index);

}  // namespace vever::context
