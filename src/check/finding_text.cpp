/*
 * Turns a finished report into text without changing it: a line for one finding, a one-line
 * summary, or a JSON document. The line form and the JSON take the path from Finding_Path, and
 * both totals come from Count_Severities, so the forms agree with each other. Free text in the
 * JSON goes through Json_String, which decodes the input one code point at a time and escapes what
 * the format forbids.
 */
#include "check/finding_text.h"

#include <cstdio>

#include "base/text_codec.h"

namespace vever::check {

const char* Severity_Word(base::Severity severity) {
  switch (severity) {
    case base::Severity::Error:
      return "error";
    case base::Severity::Warning:
      return "warning";
    case base::Severity::Note:
      return "note";
  }
  // Reached only by a value outside the enumerators; the function must still return a word.
  return "note";
}

std::string Format_Finding_Line(const std::string& root, const base::Finding& finding) {
  std::string line = Finding_Path(root, finding);
  if (finding.line > 0) line += ":" + std::to_string(finding.line);
  line += ": ";
  line += Severity_Word(finding.severity);
  line += ": " + finding.message + " [" + finding.code + "]";
  return line;
}

std::string Format_Summary(const Report& report) {
  const auto counts = Count_Severities(report.findings);
  return "检查了 " + std::to_string(report.files) + " 个文件：" + std::to_string(counts.errors) +
         " 个错误，" + std::to_string(counts.warnings) + " 个警告，" + std::to_string(counts.notes) +
         " 个提示";
}

std::string Json_String(std::string_view text) {
  std::string out = "\"";
  // Read_Code_Point moves pos forward, so the loop has no step of its own.
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = base::Read_Code_Point(text, pos);
    switch (cp) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (cp < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(cp));
          out += escaped;
        } else {
          base::Append_Utf8(out, cp);
        }
    }
  }
  return out + "\"";
}

std::string Format_Json(const Report& report) {
  std::string out = "{\"findings\": [";
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const auto& f = report.findings[i];
    // The comma goes before each entry but the first, as JSON allows none after the last.
    out += i ? ",\n  " : "\n  ";
    out += "{\"file\": " + Json_String(f.file) + ", \"path\": " + Json_String(Finding_Path(report.root, f)) +
           ", \"line\": " + std::to_string(f.line) + ", \"severity\": \"" + Severity_Word(f.severity) +
           "\", \"code\": " + Json_String(f.code) + ", \"message\": " + Json_String(f.message) + "}";
  }
  const auto counts = Count_Severities(report.findings);
  out += report.findings.empty() ? "]" : "\n]";
  out += ",\n\"summary\": {\"files\": " + std::to_string(report.files) +
         ", \"errors\": " + std::to_string(counts.errors) +
         ", \"warnings\": " + std::to_string(counts.warnings) +
         ", \"notes\": " + std::to_string(counts.notes) + "}}\n";
  return out;
}

}  // namespace vever::check
