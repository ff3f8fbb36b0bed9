#pragma once
// The findings of a data check as text: one line per finding in the form compilers use, so
// editors jump to the file and line, a summary line, and JSON for scripts.
#include <string>

#include "base/finding.h"
#include "check/data_check.h"

namespace vever::check {

const char* Severity_Word(base::Severity severity);  // "error", "warning", "note"

// "FILE:LINE: severity: message [code]"; a finding about a whole file has no line.
std::string Format_Finding_Line(const std::string& root, const base::Finding& finding);

// "检查了 57 个文件：1 个错误，2 个警告，0 个提示"
std::string Format_Summary(const Report& report);

// {"findings": [{"file", "path", "line", "severity", "code", "message"}...],
//  "summary": {"files", "errors", "warnings", "notes"}}
std::string Format_Json(const Report& report);

// The text as a JSON string literal; bytes that are no UTF-8 become U+FFFD.
std::string Json_String(std::string_view text);

}  // namespace vever::check
