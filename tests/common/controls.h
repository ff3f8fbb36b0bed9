#pragma once
// Window controls for tests that run commands without the window's control table.
#include <string>

#include "context/control_state.h"

namespace vever::testing {

// Adds the control unless one of that name is there already.
inline void Ensure_Control(context::ControlState& controls, const std::string& name,
                           context::ControlKind kind) {
  if (controls.Has(name)) return;
  context::Control control;
  control.name = name;
  control.kind = kind;
  controls.Add(control);
}

}  // namespace vever::testing
