#pragma once
// Group code / value pairs of an ASCII DXF file, buffered onto any std::ostream or into memory.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "cadhost/dxf/dxf_strings.h"
#include "cadhost/model/drawing.h"

namespace vever::cadhost {

class DxfTagWriter {
 public:
  DxfTagWriter(std::ostream& out, bool ansi_1252);
  // Into memory, taken out with Take_Bytes: a part of a file formatted apart from its writer.
  explicit DxfTagWriter(bool ansi_1252);
  ~DxfTagWriter();
  DxfTagWriter(const DxfTagWriter&) = delete;
  DxfTagWriter& operator=(const DxfTagWriter&) = delete;

  // A value already in file form (ASCII keywords, class names).
  void Raw(int code, std::string_view value);
  // A UTF-8 string, encoded for the file's code page.
  void String(int code, std::string_view utf8);
  // The same for a name (layer, linetype, style, block): these repeat on nearly every entity, so the
  // last few are kept encoded.
  void Name(int code, std::string_view utf8);
  void Int(int code, long long value);
  void Real(int code, double value);
  void Degrees(int code, double radians);
  void Handle(int code, std::uint64_t value);
  // x at code, y at code + 10 (and z = 0 at code + 20 for Xyz).
  void Xy(int code, Point p);
  void Xyz(int code, Point p);

  // Tags another writer formatted, as they are, with whether it saw a value that is not finite.
  void Formatted(std::string_view tags, bool saw_non_finite);
  // What a writer into memory holds, emptied: the tags since the last call (read Saw_Non_Finite
  // first: it starts over too).
  std::string Take_Bytes();
  // Gives a writer into memory a string Take_Bytes handed out, to write into its room again.
  void Reuse(std::string bytes);

  // Writes what is buffered; false when the stream failed at any point.
  bool Finish();
  // True once a NaN or infinity was asked for (written as 0: DXF has no text for it).
  bool Saw_Non_Finite() const { return non_finite_; }

 private:
  void Code(int code);
  void End_Value();
  void Make_Room(std::size_t bytes);
  void Put(std::string_view bytes);
  void Flush_Buffer();

  std::ostream* out_;  // null when writing into memory_
  std::string memory_;
  // A plain byte buffer: this is the inner loop of writing a million entities.
  std::size_t buffer_size_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  std::string scratch_;
  struct EncodedName {
    std::string utf8, bytes;
  };
  EncodedName names_[4];  // all empty at first, which is also how "" encodes
  std::size_t next_name_ = 0;
  double last_radians_ = 0;
  std::string last_degrees_;  // the text of last_radians_ in degrees
  DxfStringEncoder encoder_;
  bool non_finite_ = false;
};

}  // namespace vever::cadhost
