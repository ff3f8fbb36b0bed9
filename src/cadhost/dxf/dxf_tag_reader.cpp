/*
 * Cuts the bytes of an ASCII DXF file into tags of two lines each and gathers the tags into
 * records. Next_Record pulls tags from Next_Tag, which pulls lines from Next_Line. A record's end
 * shows only when the next code 0 has been read, so that tag waits in pending_ for the following
 * call. Values are views into the input, which must outlive the records, and malformed input
 * throws DxfFormatError.
 */
#include "cadhost/dxf/dxf_tag_reader.h"

#include <charconv>

namespace vever::cadhost {

namespace {

bool Is_Blank(char c) { return c == ' ' || c == '\t'; }

// Prepares file text for an error message: at most 24 bytes, with a '?' for each control or
// non-ASCII byte.
std::string Shown(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 24)) {
    unsigned char u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u >= 0x7F) ? '?' : c;
  }
  return text.size() > 24 ? out + "..." : out;
}

// The kind of value a group code carries; numbers are checked as the tag is read.
enum class Kind { Text, Integer, Real };

// A code outside the listed ranges is Text and passes unchecked. Code 290 is one of them; its
// value is checked when Int_Of reads it.
Kind Kind_Of(int code) {
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
      (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059)) {
    return Kind::Real;
  }
  if ((code >= 60 && code <= 79) || (code >= 90 && code <= 99) || (code >= 160 && code <= 179) ||
      (code >= 270 && code <= 289) || (code >= 370 && code <= 389) || (code >= 400 && code <= 409) ||
      (code >= 420 && code <= 429) || (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071)) {
    return Kind::Integer;
  }
  return Kind::Text;
}

// Tests characters only and leaves the parsing to Real_Of and Int_Of. "1e-5" passes as Real but
// not as Integer.
bool Looks_Numeric(std::string_view value, Kind kind) {
  while (!value.empty() && Is_Blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && Is_Blank(value.back())) value.remove_suffix(1);
  if (value.empty()) return false;
  bool digit = false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c >= '0' && c <= '9') {
      digit = true;
      // NOLINTNEXTLINE(bugprone-branch-clone): the empty branches accept a character and go on.
    } else if ((c == '-' || c == '+') && (i == 0 || value[i - 1] == 'e' || value[i - 1] == 'E')) {
    } else if (kind == Kind::Real && (c == '.' || c == 'e' || c == 'E')) {
    } else {
      return false;
    }
  }
  // At least one digit is required, which rejects "-" and ".".
  return digit;
}

}  // namespace

bool DxfTagReader::Next_Line(std::string_view& text) {
  if (pos_ >= bytes_.size()) return false;
  std::size_t end = bytes_.find('\n', pos_);
  if (end == std::string_view::npos) end = bytes_.size();
  text = bytes_.substr(pos_, end - pos_);
  // Handles files with CR LF line ends.
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  // When the last line has no line feed, this goes one past the size, hence the >= test at the
  // top.
  pos_ = end + 1;
  ++line_;
  return true;
}

bool DxfTagReader::Next_Tag(DxfTag& tag) {
  std::string_view code_text;
  if (!Next_Line(code_text)) return false;
  // Taken before the value is read, because Next_Line moves line_ on.
  tag.line = line_;
  std::string_view trimmed = code_text;
  while (!trimmed.empty() && Is_Blank(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && Is_Blank(trimmed.back())) trimmed.remove_suffix(1);
  int code = -1;
  auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), code);
  // The number must fill the whole trimmed line, so "10x" is rejected although from_chars can read
  // its start.
  if (trimmed.empty() || ec != std::errc() || end != trimmed.data() + trimmed.size() || code < 0 ||
      code > 1071) {
    // A blank line ends the file quietly only when no bytes follow it. Elsewhere it is an error.
    if (trimmed.empty() && pos_ >= bytes_.size()) return false;  // blank last line
    throw DxfFormatError{line_, "'" + Shown(code_text) + "' is not a group code"};
  }
  tag.code = code;
  if (!Next_Line(tag.value)) {
    throw DxfFormatError{line_, "the file ends after group code " + std::to_string(code) + " (truncated?)"};
  }
  Kind kind = Kind_Of(code);
  if (kind != Kind::Text && !Looks_Numeric(tag.value, kind)) {
    // By now line_ is the line of the value, not that of the group code.
    throw DxfFormatError{
        line_, "group code " + std::to_string(code) + " needs a number, not '" + Shown(tag.value) + "'"};
  }
  return true;
}

bool DxfTagReader::Next_Record(DxfRecord& record) {
  record.tags.clear();
  DxfTag tag;
  if (has_pending_) {
    record.head = pending_;
    has_pending_ = false;
  } else {
    do {
      if (!Next_Tag(tag)) return false;
    } while (tag.code == 999);
    // With no pending head, the first tag that is not a comment must start a record.
    if (tag.code != 0) {
      throw DxfFormatError{tag.line, "expected group code 0, found " + std::to_string(tag.code)};
    }
    record.head = tag;
  }
  while (Next_Tag(tag)) {
    if (tag.code == 999) continue;
    if (tag.code == 0) {
      pending_ = tag;
      has_pending_ = true;
      break;
    }
    record.tags.push_back(tag);
  }
  // Reaching the end of the bytes also completes a record. Nothing is pending then, so the next
  // call returns false.
  return true;
}

}  // namespace vever::cadhost
