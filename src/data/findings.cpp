/*
 * Turns what a reader meets in a field into a value or a yes/no answer, with a finding in the
 * caller's list when something was bent, lost or refused. Lenient and Read yield a number in every
 * case and only note the loss, Strict yields nullopt instead, and the checks ending in _Taken
 * return false so that the reader can drop a line or stop. They all go through Add, which puts the
 * log's file on the finding, so findings stand in the order of the reader's calls.
 */
#include "data/findings.h"

#include "base/numbers.h"
#include "base/text_codec.h"
#include "data/data_limits.h"

namespace vever::data {

namespace {

// The text passes through Excerpt first, so one overlong line cannot swell the message.
std::string Quoted(std::string_view field, std::string_view text) {
  return std::string(field) + "“" + Excerpt(text) + "”";
}

}  // namespace

void FindingLog::Add(int line, base::Severity severity, const char* code, std::string message) {
  findings_.push_back({file_, line, severity, code, std::move(message)});
}

double FindingLog::Lenient(int line, std::string_view field, std::string_view text, std::string_view then) {
  return Read(line, field, text, then).lenient;
}

base::NumberReading FindingLog::Read(int line, std::string_view field, std::string_view text,
                                     std::string_view then) {
  const base::NumberReading reading = base::Read_Number(text);
  const double value = reading.lenient;
  // Tested before the number checks so that an empty field gets kEmptyField and not kNotNumber.
  if (text.empty()) {
    Add(line, base::Severity::Warning, kEmptyField,
        std::string(field) + "为空，按 0 读取" + std::string(then));
  } else if (!reading.strict) {
    // "12m" still gives 12 and is only a Note; "m12" gives 0, so its value is lost and it is a
    // Warning.
    if (Starts_With_Number(text)) {
      Add(line, base::Severity::Note, kBentNumber,
          Quoted(field, text) + "按 " + base::Format_General(value) + " 读取" + std::string(then));
    } else {
      Add(line, base::Severity::Warning, kNotNumber,
          Quoted(field, text) + "不是数字，按 0 读取" + std::string(then));
    }
  }
  return reading;
}

std::optional<double> FindingLog::Strict(int line, std::string_view field, std::string_view text,
                                         std::string_view then, base::Severity severity) {
  auto value = base::Strict_Number(text);
  if (!value) Add(line, severity, kNotNumber, Quoted(field, text) + "不是数字" + std::string(then));
  return value;
}

bool Starts_With_Number(std::string_view text) {
  std::string compact;
  // Blanks go wherever they stand, so "- 5" counts as a number.
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
  std::size_t i = 0;
  if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) ++i;
  // One sign, then one point, then a digit is required: "-.5" passes, "-." and "+-5" do not.
  if (i < compact.size() && compact[i] == '.') ++i;
  return i < compact.size() && compact[i] >= '0' && compact[i] <= '9';
}

std::string Excerpt(std::string_view text) {
  constexpr std::size_t kShown = 32;
  // Counted in code points, since a cut by bytes could split a Chinese character.
  const std::u32string points = base::To_Code_Points(text);
  if (points.size() <= kShown) return std::string(text);
  return base::From_Code_Points(points.substr(0, kShown)) + "…";
}

bool Is_Refusal(const base::Finding& finding) {
  return finding.code == kUnreadable || finding.code == kTooMany || finding.code == kUnsafeName ||
         finding.code == kOutOfRange;
}

std::string Finding_Text(const base::Finding& finding) {
  std::string text = "文件 " + finding.file;
  // Lines count from 1; Unreadable_Finding uses 0 because it concerns no single line.
  if (finding.line > 0) text += " 第 " + std::to_string(finding.line) + " 行";
  return text + "：" + finding.message;
}

bool FindingLog::Name_Taken(int line, std::string_view field, std::string_view name, std::string_view then) {
  // A null problem means the name is fine; otherwise its text becomes the middle of the message.
  const char* problem = Name_Problem(name);
  if (!problem) return true;
  Add(line, base::Severity::Error, kUnsafeName, Quoted(field, name) + problem + std::string(then));
  return false;
}

bool FindingLog::Value_Taken(int line, std::string_view field, double value, std::string_view then) {
  if (In_Range(value)) return true;
  Add(line, base::Severity::Error, kOutOfRange,
      std::string(field) + " " + base::Format_General(value) + " 超出范围（绝对值不大于 " +
          base::Format_General(kLargestExtent) + "）" + std::string(then));
  return false;
}

bool FindingLog::Count_Taken(int count, int limit, int first_line, std::string_view what) {
  // count is what has been taken so far, so ask before taking the next: with a limit of 3, counts
  // 0 to 2 pass and 3 is refused. The caller must stop on false, or each further call adds the
  // same finding.
  if (count < limit) return true;
  Add(first_line, base::Severity::Error, kTooMany,
      "超过每个文件 " + std::to_string(limit) + " 个" + std::string(what) + "的上限，从此行起不读");
  return false;
}

void FindingLog::Empty_Skipped(int line, std::string_view field) {
  Add(line, base::Severity::Warning, kEmptyField, std::string(field) + "为空，该行不读");
}

}  // namespace vever::data
