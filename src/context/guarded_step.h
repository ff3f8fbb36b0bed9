#pragma once
// A drawing routine runs each step guarded: a failing step loses its entity, is recorded as a
// diagnostic, and the routine goes on.
#include <string>
#include <utility>

#include "base/guarded_call.h"
#include "context/context.h"

namespace vever::context {

template <typename Step>
bool Run_Step(Context& ctx, const char* step_name, Step&& step, const std::string& file = {}) {
  return base::Run_Guarded(std::forward<Step>(step),
                           [&](const char* reason) { ctx.Record_Diagnostic(step_name, reason, file); });
}

}  // namespace vever::context
