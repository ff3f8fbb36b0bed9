#pragma once
// The records of a DXF file being read, one at a time, with what every part of the read shares:
// the file's code page and the issues found so far.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cadhost/dxf/dxf_strings.h"
#include "cadhost/dxf/dxf_tag_reader.h"
#include "cadhost/dxf/dxf_tag_values.h"
#include "cadhost/model/file_issue.h"

namespace vever::cadhost {

class DxfRecordStream {
 public:
  explicit DxfRecordStream(std::string_view bytes) : tags_(bytes) {}

  // To the next record; false at the end of the bytes.
  bool Advance() { return has_record_ = tags_.Next_Record(record_); }
  bool Has_Record() const { return has_record_; }
  // The current record; Advance refills this same object.
  const DxfRecord& Record() const { return record_; }
  int Line() const { return tags_.Line(); }

  DxfStringDecoder& Decoder() { return decoder_; }
  std::string Text_Of(const DxfTag& tag) { return Decode_Unicode_Escapes(decoder_.Decode(tag.value)); }
  std::string Name_Of(const DxfTag& tag) { return std::string(Trimmed(Text_Of(tag))); }

  void Issue(int line, std::string message) { issues_.push_back(FileIssue{line, std::move(message)}); }
  std::vector<FileIssue>& Issues() { return issues_; }
  // Entities kept whose handle text was no handle (they hold none until they are given one).
  void Note_Malformed_Handle() { ++malformed_handles_; }
  std::size_t Malformed_Handles() const { return malformed_handles_; }

 private:
  DxfTagReader tags_;
  DxfRecord record_;
  bool has_record_ = false;
  DxfStringDecoder decoder_;
  std::vector<FileIssue> issues_;
  std::size_t malformed_handles_ = 0;
};

}  // namespace vever::cadhost
