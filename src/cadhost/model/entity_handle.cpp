/*
 * Converts handles between their 64-bit value and upper-case hex text. Append, str and Is_Text
 * share Hex_Digits, so the text compared is the text written, and Parse reads it back.
 */
#include "cadhost/model/entity_handle.h"

#include <charconv>
#include <ostream>

namespace vever::cadhost {

namespace {
// The upper-case hex digits of `value` in `buffer`; returns the end.
char* Hex_Digits(std::uint64_t value, char* buffer, char* buffer_end) {
  // Sixteen digits hold any 64-bit value, so the callers' 20 characters always suffice.
  char* end = std::to_chars(buffer, buffer_end, value, 16).ptr;
  for (char* p = buffer; p != end; ++p) {
    if (*p >= 'a') *p = static_cast<char>(*p - 'a' + 'A');
  }
  return end;
}
}  // namespace

std::uint64_t EntityHandle::Parse(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  // Sixteen hex digits fill 64 bits; longer text is refused even when the excess is leading zeros.
  if (text.empty() || text.size() > 16) return 0;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // Parsing stops at the first non-hex character, so "1G" ends early and gives 0.
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

void EntityHandle::Append(std::uint64_t value, std::string& out) {
  char buffer[20];
  out.append(buffer, Hex_Digits(value, buffer, buffer + sizeof buffer));
}

std::string EntityHandle::str() const {
  std::string text;
  if (value_ != 0) Append(value_, text);
  return text;
}

bool EntityHandle::Is_Text(std::string_view text) const {
  // Hex_Digits would write "0" here, but no handle reads as "".
  if (value_ == 0) return text.empty();
  char buffer[20];
  const char* end = Hex_Digits(value_, buffer, buffer + sizeof buffer);
  return text == std::string_view(buffer, static_cast<std::size_t>(end - buffer));
}

std::ostream& operator<<(std::ostream& out, EntityHandle handle) { return out << handle.str(); }

}  // namespace vever::cadhost
