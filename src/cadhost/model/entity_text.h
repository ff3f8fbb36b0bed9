#pragma once
// The string of a text entity, held out of line: eight bytes in the entity where a string takes
// 32, so that every entity slot is smaller (a drawing holds far more other entities than texts).
// An empty text holds nothing. Copies copy the string, as a string does. Reads as a
// const std::string&.
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace vever::cadhost {

class EntityText {
 public:
  EntityText() = default;
  EntityText(std::string text) { Assign(std::move(text)); }             // NOLINT: stands in for a string
  EntityText(std::string_view text) : EntityText(std::string(text)) {}  // NOLINT
  EntityText(const char* text) : EntityText(std::string(text)) {}       // NOLINT
  EntityText(const EntityText& other) : EntityText(other.str()) {}
  EntityText(EntityText&&) noexcept = default;
  EntityText& operator=(const EntityText& other) {
    if (this != &other) Assign(other.str());
    return *this;
  }
  EntityText& operator=(EntityText&&) noexcept = default;
  EntityText& operator=(std::string text) {
    Assign(std::move(text));
    return *this;
  }
  EntityText& operator=(const char* text) { return *this = std::string(text); }
  EntityText& operator=(std::string_view text) { return *this = std::string(text); }

  operator const std::string&() const { return str(); }  // NOLINT
  operator std::string_view() const { return str(); }    // NOLINT
  const std::string& str() const { return text_ ? *text_ : Empty(); }
  bool empty() const { return !text_; }
  std::size_t size() const { return str().size(); }
  std::size_t length() const { return size(); }
  const char* c_str() const { return str().c_str(); }
  const char* data() const { return str().data(); }
  std::string substr(std::size_t pos, std::size_t count = std::string::npos) const {
    return str().substr(pos, count);
  }
  std::size_t find(std::string_view part, std::size_t pos = 0) const { return str().find(part, pos); }
  std::size_t find(char c, std::size_t pos = 0) const { return str().find(c, pos); }
  std::string::const_iterator begin() const { return str().begin(); }
  std::string::const_iterator end() const { return str().end(); }
  // The heap room the text takes (the held string and its characters).
  std::size_t Heap_Bytes() const;

  friend bool operator==(const EntityText& a, const EntityText& b) { return a.str() == b.str(); }
  friend bool operator==(const EntityText& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const EntityText& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const EntityText& a, const char* b) { return a.str() == b; }
  friend std::string operator+(const EntityText& a, const std::string& b) { return a.str() + b; }
  friend std::string operator+(const std::string& a, const EntityText& b) { return a + b.str(); }
  friend std::string operator+(const EntityText& a, const char* b) { return a.str() + b; }
  friend std::string operator+(const char* a, const EntityText& b) { return a + b.str(); }
  friend std::ostream& operator<<(std::ostream& out, const EntityText& text);

 private:
  static const std::string& Empty();
  void Assign(std::string text);

  std::unique_ptr<std::string> text_;  // null when empty
};

}  // namespace vever::cadhost
