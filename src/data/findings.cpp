#include "data/findings.h"

#include "base/numbers.h"

namespace vever::data {

namespace {

std::string Quoted(std::string_view field, std::string_view text) {
  return std::string(field) + "“" + std::string(text) + "”";
}

// Whether the lenient reading finds a number at the start ("0m" has one, "m0" has none).
bool Starts_With_Number(std::string_view text) {
  std::string compact;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
  std::size_t i = 0;
  if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) ++i;
  if (i < compact.size() && compact[i] == '.') ++i;
  return i < compact.size() && compact[i] >= '0' && compact[i] <= '9';
}

}  // namespace

void FindingLog::Add(int line, base::Severity severity, const char* code, std::string message) {
  findings_.push_back({file_, line, severity, code, std::move(message)});
}

double FindingLog::Lenient(int line, std::string_view field, std::string_view text, std::string_view then) {
  const double value = base::Lenient_Number(text);
  if (text.empty()) {
    Add(line, base::Severity::Warning, kEmptyField,
        std::string(field) + "为空，按 0 读取" + std::string(then));
  } else if (!base::Strict_Number(text)) {
    if (Starts_With_Number(text)) {
      Add(line, base::Severity::Note, kBentNumber,
          Quoted(field, text) + "按 " + base::Format_General(value) + " 读取" + std::string(then));
    } else {
      Add(line, base::Severity::Warning, kNotNumber,
          Quoted(field, text) + "不是数字，按 0 读取" + std::string(then));
    }
  }
  return value;
}

std::optional<double> FindingLog::Strict(int line, std::string_view field, std::string_view text,
                                         std::string_view then, base::Severity severity) {
  auto value = base::Strict_Number(text);
  if (!value) Add(line, severity, kNotNumber, Quoted(field, text) + "不是数字" + std::string(then));
  return value;
}

void FindingLog::Empty_Skipped(int line, std::string_view field) {
  Add(line, base::Severity::Warning, kEmptyField, std::string(field) + "为空，该行不读");
}

}  // namespace vever::data
