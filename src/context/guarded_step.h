#pragma once
// A drawing routine runs each step guarded: a failing step loses its entity, is recorded as a
// diagnostic, and the routine goes on.
#include <exception>
#include <string>
#include <utility>

#include "context/context.h"

namespace vever::context {

template <typename Step>
bool Run_Step(Context& ctx, const char* step_name, Step&& step, const std::string& file = {}) {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (const std::exception& error) {
    ctx.Record_Diagnostic(step_name, error.what(), file);
  } catch (...) {
    ctx.Record_Diagnostic(step_name, "unknown failure", file);
  }
  return false;
}

}  // namespace vever::context
