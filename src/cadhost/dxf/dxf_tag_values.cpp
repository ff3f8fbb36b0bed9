/*
 * Parses the raw text of tags into numbers, angles and counts, and compares keywords without
 * surrounding blanks. The number readers report a bad value through Fail_Value, whose exception
 * ends the read.
 */
#include "cadhost/dxf/dxf_tag_values.h"

#include "cadhost/dxf/dxf_numbers.h"

namespace vever::cadhost {

void Fail(const DxfTag& tag, const std::string& message) { throw DxfFormatError{tag.line, message}; }

void Fail_Value(const DxfTag& tag, const std::string& needed) {
  throw DxfFormatError{tag.line + 1, "group code " + std::to_string(tag.code) + " needs " + needed};
}

double Real_Of(const DxfTag& tag) {
  auto value = Parse_Real(tag.value);
  if (!value) Fail_Value(tag, "a number");
  // Fail_Value does not return, so the value is present here.
  return *value;
}

double Radians_Of(const DxfTag& tag) {
  auto value = Parse_Degrees(tag.value);
  if (!value) Fail_Value(tag, "an angle");
  return *value;
}

long long Int_Of(const DxfTag& tag) {
  auto value = Parse_Integer(tag.value);
  if (!value) Fail_Value(tag, "an integer");
  return *value;
}

std::size_t Count_Of(const DxfTag& tag) {
  long long value = Int_Of(tag);
  // Checked before the cast, which would turn -1 into a huge count.
  if (value < 0) Fail_Value(tag, "a count, not " + std::to_string(value));
  return static_cast<std::size_t>(value);
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// Only the value is trimmed, and case matters, so the keyword must be passed exactly as expected.
bool Is(std::string_view value, std::string_view keyword) { return Trimmed(value) == keyword; }

}  // namespace vever::cadhost
