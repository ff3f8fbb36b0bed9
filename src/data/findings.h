#pragma once
// The findings of the data readers: their codes, and the one rule for a field that a reader takes
// as a number.
#include <optional>
#include <string>
#include <string_view>

#include "base/finding.h"

namespace vever::data {

inline constexpr const char* kNotNumber = "not-number";    // no number at all: read as 0 or left out
inline constexpr const char* kBentNumber = "bent-number";  // the leading number of a longer text
inline constexpr const char* kEmptyField = "empty-field";
inline constexpr const char* kPartialRecord = "partial-record";  // trailing lines, not a whole record
inline constexpr const char* kShortFile = "short-file";
inline constexpr const char* kMissingFile = "missing-file";
inline constexpr const char* kUnreadable = "unreadable";

// Adds the findings of one file to a list.
class FindingLog {
 public:
  FindingLog(base::Findings& findings, std::string file) : findings_(findings), file_(std::move(file)) {}

  void Add(int line, base::Severity severity, const char* code, std::string message);

  // The field taken leniently (blanks ignored, its leading number, else 0), with a finding when
  // it is empty or not a number as a whole; then is added to the message (what follows from it).
  double Lenient(int line, std::string_view field, std::string_view text, std::string_view then = {});

  // The field as a number as a whole; else nullopt with a finding, then saying what follows.
  std::optional<double> Strict(int line, std::string_view field, std::string_view text, std::string_view then,
                               base::Severity severity = base::Severity::Warning);

  // A line left out because a field it needs is empty.
  void Empty_Skipped(int line, std::string_view field);

 private:
  base::Findings& findings_;
  std::string file_;
};

}  // namespace vever::data
