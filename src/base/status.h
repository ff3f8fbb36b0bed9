#pragma once
#include <string>
#include <utility>
#include <vector>

namespace vever::base {

// Outcome of an operation that can fail for reasons outside the program (I/O, bad input).
struct Status {
  bool ok = true;
  std::string message;
  std::vector<std::string> warnings;  // what the user should know although the operation succeeded

  static Status Success() { return {}; }
  static Status Failure(std::string why) { return {false, std::move(why), {}}; }
  explicit operator bool() const { return ok; }
};

}  // namespace vever::base
