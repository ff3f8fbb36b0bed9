#pragma once
// The findings of the data readers: their codes, and the one rule for a field that a reader takes
// as a number.
#include <optional>
#include <string>
#include <string_view>

#include "base/finding.h"
#include "base/numbers.h"

namespace vever::data {

inline constexpr const char* kNotNumber = "not-number";    // no number at all: read as 0 or left out
inline constexpr const char* kBentNumber = "bent-number";  // the leading number of a longer text
inline constexpr const char* kEmptyField = "empty-field";
inline constexpr const char* kPartialRecord = "partial-record";  // trailing lines, not a whole record
inline constexpr const char* kShortFile = "short-file";
inline constexpr const char* kMissingFile = "missing-file";
inline constexpr const char* kUnreadable = "unreadable";  // missing on read, not a regular file, too large
// Refusals: what the reader did not take, so that nothing outside the data set is reached.
inline constexpr const char* kTooMany = "too-many";         // records past the limit, not read
inline constexpr const char* kUnsafeName = "unsafe-name";   // a name or code that is no file name
inline constexpr const char* kOutOfRange = "out-of-range";  // a number past the drawing's extent

// Whether the finding is one of the refusals above or a file that cannot be read.
bool Is_Refusal(const base::Finding& finding);

// Whether the lenient reading finds a number at the start ("0m" has one, "m0" and "nan" none).
bool Starts_With_Number(std::string_view text);

// The text as a message quotes it: at most 32 characters, then "…" (a line of a binary file can
// be thousands long).
std::string Excerpt(std::string_view text);

// "文件 PATH 第 N 行：MESSAGE" (without the line for the file as a whole), for a message box.
std::string Finding_Text(const base::Finding& finding);

// Adds the findings of one file to a list.
class FindingLog {
 public:
  FindingLog(base::Findings& findings, std::string file) : findings_(findings), file_(std::move(file)) {}

  void Add(int line, base::Severity severity, const char* code, std::string message);

  // The field taken leniently (blanks ignored, its leading number, else 0), with a finding when
  // it is empty or not a number as a whole; then is added to the message (what follows from it).
  double Lenient(int line, std::string_view field, std::string_view text, std::string_view then = {});
  // The same, with the strict reading of the text beside the lenient value.
  base::NumberReading Read(int line, std::string_view field, std::string_view text,
                           std::string_view then = {});

  // The field as a number as a whole; else nullopt with a finding, then saying what follows.
  std::optional<double> Strict(int line, std::string_view field, std::string_view text, std::string_view then,
                               base::Severity severity = base::Severity::Warning);

  // A line left out because a field it needs is empty.
  void Empty_Skipped(int line, std::string_view field);

  // False, with a kUnsafeName finding, when the name cannot name a file in its folder.
  bool Name_Taken(int line, std::string_view field, std::string_view name, std::string_view then);
  // False, with a kOutOfRange finding, when the value is not finite or past the extent limit.
  bool Value_Taken(int line, std::string_view field, double value, std::string_view then);
  // False, with a kTooMany finding at first_line, once count reaches the limit: the rest is not read.
  bool Count_Taken(int count, int limit, int first_line, std::string_view what);

 private:
  base::Findings& findings_;
  std::string file_;
};

}  // namespace vever::data
