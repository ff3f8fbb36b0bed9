#pragma once
// The name of a table entry (layer, linetype, text style) as an entity holds it: a pointer to one
// shared copy of the text. A drawing of hundreds of thousands of entities uses a few dozen names,
// and a pointer takes a quarter of a string's room. Reads as a const std::string&.
#include <iosfwd>
#include <string>
#include <string_view>

namespace vever::cadhost {

class TableName {
 public:
  TableName() : text_(&Empty()) {}
  TableName(std::string_view text) : text_(&Shared(text)) {}                 // NOLINT: stands in for a string
  TableName(const std::string& text) : TableName(std::string_view(text)) {}  // NOLINT
  TableName(const char* text) : TableName(std::string_view(text)) {}         // NOLINT

  operator const std::string&() const { return *text_; }  // NOLINT
  operator std::string_view() const { return *text_; }    // NOLINT
  const std::string& str() const { return *text_; }
  bool empty() const { return text_->empty(); }
  std::size_t size() const { return text_->size(); }
  const char* c_str() const { return text_->c_str(); }
  const char* data() const { return text_->data(); }

  // One shared copy per text: the same text is the same pointer.
  friend bool operator==(const TableName& a, const TableName& b) { return a.text_ == b.text_; }
  friend bool operator==(const TableName& a, const std::string& b) { return *a.text_ == b; }
  friend bool operator==(const TableName& a, std::string_view b) { return *a.text_ == b; }
  friend bool operator==(const TableName& a, const char* b) { return *a.text_ == b; }
  friend bool operator<(const TableName& a, const TableName& b) { return *a.text_ < *b.text_; }
  friend std::ostream& operator<<(std::ostream& out, const TableName& name);

 private:
  // The one copy of `text`, made on first use and kept for the life of the process.
  static const std::string& Shared(std::string_view text);
  static const std::string& Empty() {
    static const std::string& empty = Shared("");
    return empty;
  }
  const std::string* text_;
};

}  // namespace vever::cadhost
