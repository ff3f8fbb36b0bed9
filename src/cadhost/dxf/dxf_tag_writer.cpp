/*
 * Turns DXF group code and value pairs into text lines in a fixed-size buffer that drains into a
 * stream or an in-memory string. A value method writes the code line, then the value, then the
 * line end. The code step reserves room for a whole number and its line end, so number text goes
 * straight into the buffer without a further check. Numbers that are not finite go out as 0 and
 * raise a flag for the caller to read. A failed stream shows in the result of Finish.
 */
#include "cadhost/dxf/dxf_tag_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include "cadhost/dxf/dxf_numbers.h"

namespace vever::cadhost {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
constexpr std::size_t kMemoryBufferSize = 64 << 10;  // only a step before memory_
constexpr std::size_t kMaxNumber = 48;               // longest number text with its line end
constexpr int kMaxCode = 1071;
constexpr char kEndOfLine[] = "\r\n";  // as AutoCAD writes it; every reader takes CR LF

// Each group code line, right-aligned in three columns as AutoCAD and ezdxf write it.
struct CodeLines {
  char text[kMaxCode + 1][8] = {};
  unsigned char length[kMaxCode + 1] = {};
  // Code 5 becomes two spaces, the digit and CR LF, with length 5; code 1071 needs no padding and
  // has length 6, within the 8 bytes of a row.
  constexpr CodeLines() {
    for (int code = 0; code <= kMaxCode; ++code) {
      char digits[4] = {};
      int count = 0;
      for (int v = code; count == 0 || v > 0; v /= 10) digits[count++] = static_cast<char>('0' + v % 10);
      int n = 0;
      for (int pad = count; pad < 3; ++pad) text[code][n++] = ' ';
      while (count > 0) text[code][n++] = digits[--count];
      text[code][n++] = '\r';
      text[code][n++] = '\n';
      length[code] = static_cast<unsigned char>(n);
    }
  }
};

constexpr CodeLines code_lines;

}  // namespace

DxfTagWriter::DxfTagWriter(std::ostream& out, bool ansi_1252)
    : out_(&out), buffer_size_(kBufferSize), buffer_(new char[buffer_size_]), encoder_(ansi_1252) {}

DxfTagWriter::DxfTagWriter(bool ansi_1252)
    : out_(nullptr), buffer_size_(kMemoryBufferSize), buffer_(new char[buffer_size_]), encoder_(ansi_1252) {}

DxfTagWriter::~DxfTagWriter() {
  // Only a stream gets the leftovers here, and the result is dropped: call Finish first to learn
  // of a failure.
  if (out_) Finish();
}

void DxfTagWriter::Flush_Buffer() {
  if (used_ == 0) return;
  if (out_) {
    out_->write(buffer_.get(), static_cast<std::streamsize>(used_));
  } else {
    memory_.append(buffer_.get(), used_);
  }
  used_ = 0;
}

inline void DxfTagWriter::Make_Room(std::size_t bytes) {
  if (used_ + bytes > buffer_size_) Flush_Buffer();
}

inline void DxfTagWriter::Put(std::string_view bytes) {
  // Text over half the buffer goes straight out, after a flush that keeps the order. Shorter text
  // is sure to fit once Make_Room has emptied the buffer.
  if (bytes.size() > buffer_size_ / 2) {
    Flush_Buffer();
    if (out_) {
      out_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    } else {
      memory_.append(bytes);
    }
    return;
  }
  Make_Room(bytes.size());
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

// The helpers below run for every tag; inline keeps them out of the shared library's call table.
inline void DxfTagWriter::Code(int code) {
  const CodeLines& lines = code_lines;
  // Keeps the table index in range; a code outside it turns the tag into a 999 comment.
  if (code < 0 || code > kMaxCode) code = 999;
  // Room for the code line, the longest number and its line end, so the number methods write
  // without asking again. The copy is a fixed 8 bytes, of which only the line's length counts.
  Make_Room(8 + kMaxNumber + 2);
  std::memcpy(buffer_.get() + used_, lines.text[code], 8);
  used_ += lines.length[code];
}

inline void DxfTagWriter::End_Value() {
  Make_Room(2);
  std::memcpy(buffer_.get() + used_, kEndOfLine, 2);
  used_ += 2;
}

void DxfTagWriter::Raw(int code, std::string_view value) {
  Code(code);
  Put(value);
  End_Value();
}

void DxfTagWriter::String(int code, std::string_view utf8) {
  Code(code);
  scratch_.clear();
  encoder_.Append(utf8, scratch_);
  Put(scratch_);
  End_Value();
}

void DxfTagWriter::Name(int code, std::string_view utf8) {
  for (const EncodedName& name : names_) {
    if (name.utf8 == utf8) return Raw(code, name.bytes);
  }
  String(code, utf8);
  if (utf8.size() > 64) return;  // a name that long is not worth keeping
  // String has just left the encoded bytes in scratch_, so nothing may touch it in between. Slots
  // are overwritten in turn: the fifth new name replaces the first.
  EncodedName& slot = names_[next_name_++ % std::size(names_)];
  slot.utf8.assign(utf8);
  slot.bytes.assign(scratch_);
}

void DxfTagWriter::Int(int code, long long value) {
  Code(code);
  auto result = std::to_chars(buffer_.get() + used_, buffer_.get() + used_ + kMaxNumber, value);
  used_ = static_cast<std::size_t>(result.ptr - buffer_.get());
  End_Value();
}

void DxfTagWriter::Real(int code, double value) {
  Code(code);
  if (!std::isfinite(value)) {
    non_finite_ = true;
    value = 0;
  }
  used_ = static_cast<std::size_t>(Write_Real(buffer_.get() + used_, value) - buffer_.get());
  End_Value();
}

void DxfTagWriter::Degrees(int code, double radians) {
  Code(code);
  if (!std::isfinite(radians)) {
    non_finite_ = true;
    radians = 0;
  }
  if (radians == 0) {
    buffer_[used_++] = '0';
  } else {
    // Angles repeat (every label along one line has its rotation), and an angle that is no whole
    // number of degrees takes a search for its shortest exact text: the last one is kept.
    if (radians != last_radians_ || last_degrees_.empty()) {
      last_degrees_.clear();
      Append_Degrees(radians, last_degrees_);
      last_radians_ = radians;
    }
    Put(last_degrees_);
  }
  End_Value();
}

void DxfTagWriter::Handle(int code, std::uint64_t value) {
  Code(code);
  // The hex digits come in lower case, 255 as ff, and the loop makes that FF; decimal digits sort
  // below 'a' and stay.
  auto result = std::to_chars(buffer_.get() + used_, buffer_.get() + used_ + kMaxNumber, value, 16);
  for (char* p = buffer_.get() + used_; p != result.ptr; ++p) {
    if (*p >= 'a') *p = static_cast<char>(*p - 'a' + 'A');
  }
  used_ = static_cast<std::size_t>(result.ptr - buffer_.get());
  End_Value();
}

void DxfTagWriter::Xy(int code, Point p) {
  Real(code, p.x);
  Real(code + 10, p.y);
}

void DxfTagWriter::Xyz(int code, Point p) {
  Xy(code, p);
  Code(code + 20);
  buffer_[used_++] = '0';
  End_Value();
}

void DxfTagWriter::Formatted(std::string_view tags, bool saw_non_finite) {
  Put(tags);
  non_finite_ = non_finite_ || saw_non_finite;
}

std::string DxfTagWriter::Take_Bytes() {
  Flush_Buffer();
  std::string bytes = std::move(memory_);
  // A moved-from string has unspecified content, so it is emptied before more tags arrive.
  memory_.clear();
  non_finite_ = false;
  return bytes;
}

void DxfTagWriter::Reuse(std::string bytes) {
  // Tags written since Take_Bytes are gathered in memory_ first, then copied into the old string's
  // room, so the exchange loses none.
  Flush_Buffer();
  bytes.clear();
  bytes.append(memory_);
  memory_ = std::move(bytes);
}

bool DxfTagWriter::Finish() {
  Flush_Buffer();
  if (!out_) return true;
  out_->flush();
  // Stream error bits stay set, so this one test covers the earlier writes too.
  return static_cast<bool>(*out_);
}

}  // namespace vever::cadhost
