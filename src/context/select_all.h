#pragma once
// The two select-all check boxes: Check2(3) "全部参数" and chk_zk(0) "所有参数".
#include "context/control_state.h"

namespace vever::context {

// Check2(3) clicked: members 0 to 9 follow its state.
void Click_All_Profile_Lines(ControlState& controls);

// chk_zk(0) clicked: members 1 to 14 follow its state; the missing members 5 and 9 are skipped
// and chk_zk(15) is left alone.
void Click_All_Hole_Items(ControlState& controls);

}  // namespace vever::context
