#pragma once
// A problem found in a data file that the reader tolerated, kept so that it can be listed.
#include <string>
#include <vector>

namespace vever::base {

enum class Severity {
  Note,     // a value was taken, but not as written ("12.5m" read as 12.5)
  Warning,  // a line or field was left out or read as 0
  Error,    // the file cannot serve as a whole
};

struct Finding {
  std::string file;  // as the caller named it
  int line = 0;      // 1-based; 0 for the file as a whole
  Severity severity = Severity::Warning;
  std::string code;     // short and stable, for tools and tests
  std::string message;  // for the user
  bool operator==(const Finding&) const = default;
};

using Findings = std::vector<Finding>;

}  // namespace vever::base
