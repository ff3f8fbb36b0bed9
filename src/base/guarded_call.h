#pragma once
// Runs one step and turns what it throws into a reason, so a failing step never ends its caller.
// The drawing steps (context::Run_Step), the session set-up of the CAD host and the window's
// handlers all guard through this one routine.
#include <exception>
#include <utility>

namespace vever::base {

// True when the step ran through; otherwise `failed` is told why ("unknown failure" for anything
// thrown that is not a std::exception) and the result is false.
template <typename Step, typename Failed>
bool Run_Guarded(Step&& step, Failed&& failed) {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (const std::exception& error) {
    failed(error.what());
  } catch (...) {
    failed("unknown failure");
  }
  return false;
}

}  // namespace vever::base
