/*
 * Builds DXF tags, each a group code line and a value line, in a memory buffer that is passed to
 * the stream in large blocks. Every public write starts with Code and ends in End_Value, the only
 * place besides Finish where text leaves the buffer. Bad numbers do not stop the output; they set
 * a flag for the caller to ask about at the end.
 */
#include "cadhost/dxf_tag_writer.h"

#include <charconv>
#include <cmath>

#include "cadhost/dxf_handles.h"
#include "cadhost/dxf_numbers.h"

namespace vever::cadhost {

namespace {
constexpr std::size_t kFlushSize = 1 << 20;
constexpr const char* kEndOfLine = "\r\n";  // as AutoCAD writes it; every reader takes CR LF
}  // namespace

DxfTagWriter::DxfTagWriter(std::ostream& out, bool ansi_1252) : out_(out), encoder_(ansi_1252) {
  // Leaves room for the value that crosses the limit, since the size is checked only after a value
  // is complete.
  buffer_.reserve(kFlushSize + 4096);
}

DxfTagWriter::~DxfTagWriter() { Finish(); }

void DxfTagWriter::Code(int code) {
  // Group codes right-aligned in three columns, as AutoCAD and ezdxf write them.
  if (code < 10) {
    buffer_ += "  ";
  } else if (code < 100) {
    buffer_ += ' ';
  }
  char digits[12];
  auto result = std::to_chars(digits, digits + sizeof digits, code);
  buffer_.append(digits, result.ptr);
  buffer_ += kEndOfLine;
}

void DxfTagWriter::End_Value() {
  buffer_ += kEndOfLine;
  if (buffer_.size() >= kFlushSize) {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }
}

void DxfTagWriter::Raw(int code, std::string_view value) {
  Code(code);
  buffer_ += value;
  End_Value();
}

void DxfTagWriter::String(int code, std::string_view utf8) {
  Code(code);
  encoder_.Append(utf8, buffer_);
  End_Value();
}

void DxfTagWriter::Int(int code, long long value) {
  Code(code);
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  buffer_.append(digits, result.ptr);
  End_Value();
}

void DxfTagWriter::Real(int code, double value) {
  Code(code);
  // Writing 0 keeps the tag readable, while the flag lets DocumentWriter::Write report failure.
  if (!std::isfinite(value)) {
    non_finite_ = true;
    value = 0;
  }
  Append_Real(value, buffer_);
  End_Value();
}

void DxfTagWriter::Degrees(int code, double radians) {
  Code(code);
  if (!std::isfinite(radians)) {
    non_finite_ = true;
    radians = 0;
  }
  Append_Degrees(radians, buffer_);
  End_Value();
}

void DxfTagWriter::Handle(int code, std::uint64_t value) {
  Code(code);
  Append_Handle(value, buffer_);
  End_Value();
}

void DxfTagWriter::Xy(int code, Point p) {
  Real(code, p.x);
  Real(code + 10, p.y);
}

void DxfTagWriter::Xyz(int code, Point p) {
  Xy(code, p);
  Code(code + 20);
  buffer_ += '0';
  End_Value();
}

// Call this to learn whether the output arrived: the destructor calls it too but drops the result.
// A second call finds the buffer empty and only flushes.
bool DxfTagWriter::Finish() {
  if (!buffer_.empty()) {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }
  out_.flush();
  return static_cast<bool>(out_);
}

}  // namespace vever::cadhost
