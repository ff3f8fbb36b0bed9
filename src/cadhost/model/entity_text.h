#pragma once
// The string of a text entity, held out of line: eight bytes in the entity where a string takes
// 32, so that every entity slot is smaller. A drawing's texts repeat (a profile of 120,000 texts
// holds about a thousand different strings): texts of the same string share one counted copy,
// freed with the last text holding it. An empty text holds nothing. Reads as a const std::string&.
#include <iosfwd>
#include <string>
#include <string_view>

namespace vever::cadhost {

class EntityText {
 public:
  EntityText() = default;
  EntityText(std::string_view text) : copy_(Find(text)) {}  // NOLINT: stands in for a string
  EntityText(const std::string& text) : EntityText(std::string_view(text)) {}  // NOLINT
  EntityText(const char* text) : EntityText(std::string_view(text)) {}         // NOLINT
  EntityText(const EntityText& other) : copy_(other.copy_) { Hold(copy_); }
  EntityText(EntityText&& other) noexcept : copy_(other.copy_) { other.copy_ = nullptr; }
  ~EntityText() { Release(copy_); }
  EntityText& operator=(const EntityText& other) {
    if (this != &other) {
      Hold(other.copy_);
      Release(copy_);
      copy_ = other.copy_;
    }
    return *this;
  }
  EntityText& operator=(EntityText&& other) noexcept {
    if (this != &other) {
      Release(copy_);
      copy_ = other.copy_;
      other.copy_ = nullptr;
    }
    return *this;
  }
  EntityText& operator=(std::string_view text) { return *this = EntityText(text); }
  EntityText& operator=(const std::string& text) { return *this = EntityText(text); }
  EntityText& operator=(const char* text) { return *this = EntityText(text); }

  operator const std::string&() const { return str(); }  // NOLINT
  operator std::string_view() const { return str(); }    // NOLINT
  const std::string& str() const;
  bool empty() const { return copy_ == nullptr; }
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
  // This text's share of the heap room of its string's copy.
  std::size_t Heap_Bytes() const;
  // Holds the same copy as `other`.
  bool Shares_With(const EntityText& other) const { return copy_ && copy_ == other.copy_; }

  friend bool operator==(const EntityText& a, const EntityText& b) {
    return a.copy_ == b.copy_;  // one copy per string
  }
  friend bool operator==(const EntityText& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const EntityText& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const EntityText& a, const char* b) { return a.str() == b; }
  friend std::string operator+(const EntityText& a, const std::string& b) { return a.str() + b; }
  friend std::string operator+(const std::string& a, const EntityText& b) { return a + b.str(); }
  friend std::string operator+(const EntityText& a, const char* b) { return a.str() + b; }
  friend std::string operator+(const char* a, const EntityText& b) { return a + b.str(); }
  friend std::ostream& operator<<(std::ostream& out, const EntityText& text);

  struct Copy;

 private:
  // The copy of `text`, one more text holding it; null for the empty text.
  static Copy* Find(std::string_view text);
  static void Hold(Copy* copy);
  static void Release(Copy* copy);

  Copy* copy_ = nullptr;
};

}  // namespace vever::cadhost
