#pragma once
// The name of a table entry (layer, linetype, text style, block) or of a hatch pattern as an entity
// holds it: the number of one shared copy of the text. A drawing of hundreds of thousands of
// entities uses a few dozen names, and four bytes take an eighth of a string's room. Reads as a
// const std::string&.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vever::cadhost {

class TableName {
 public:
  TableName() = default;
  TableName(std::string_view text) : id_(Id_Of(text)) {}                     // NOLINT: stands in for a string
  TableName(const std::string& text) : TableName(std::string_view(text)) {}  // NOLINT
  TableName(const char* text) : TableName(std::string_view(text)) {}         // NOLINT

  operator const std::string&() const { return str(); }  // NOLINT
  operator std::string_view() const { return str(); }    // NOLINT
  const std::string& str() const { return Text_Of(id_); }
  bool empty() const { return str().empty(); }
  std::size_t size() const { return str().size(); }
  const char* c_str() const { return str().c_str(); }
  const char* data() const { return str().data(); }

  // One shared copy per text: the same text is the same number.
  friend bool operator==(TableName a, TableName b) { return a.id_ == b.id_; }
  friend bool operator==(TableName a, const std::string& b) { return a.str() == b; }
  friend bool operator==(TableName a, std::string_view b) { return a.str() == b; }
  friend bool operator==(TableName a, const char* b) { return a.str() == b; }
  friend bool operator<(TableName a, TableName b) { return a.str() < b.str(); }
  friend std::ostream& operator<<(std::ostream& out, const TableName& name);

 private:
  // The number of the one copy of `text`, made on first use and kept for the life of the
  // process; 0 is the empty text.
  static std::uint32_t Id_Of(std::string_view text);
  static const std::string& Text_Of(std::uint32_t id);

  std::uint32_t id_ = 0;
};

}  // namespace vever::cadhost
