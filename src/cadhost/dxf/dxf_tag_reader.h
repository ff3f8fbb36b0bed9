#pragma once
// Group code / value pairs of an ASCII DXF file, read as records: a code-0 tag with the tags that
// follow it up to the next code 0.
#include <string>
#include <string_view>
#include <vector>

namespace vever::cadhost {

struct DxfTag {
  int code = 0;
  std::string_view value;  // the raw bytes, line end removed
  int line = 0;            // 1-based line of the group code
};

struct DxfRecord {
  DxfTag head;               // code 0: the record type
  std::vector<DxfTag> tags;  // the rest
  std::string_view Type() const { return head.value; }
};

// Thrown inside the reader for a file it cannot use; Read_Dxf turns it into the result's error.
struct DxfFormatError {
  int line = 0;
  std::string message;
};

class DxfTagReader {
 public:
  explicit DxfTagReader(std::string_view bytes) : bytes_(bytes) {}

  // The next record; false at the end of the bytes. Comments (999) are skipped. Throws
  // DxfFormatError for a malformed group code, a missing value or tags before the first code 0.
  bool Next_Record(DxfRecord& record);
  int Line() const { return line_; }

 private:
  bool Next_Tag(DxfTag& tag);
  bool Next_Line(std::string_view& text);

  std::string_view bytes_;
  std::size_t pos_ = 0;
  int line_ = 0;
  bool has_pending_ = false;
  DxfTag pending_;
};

}  // namespace vever::cadhost
