#pragma once
// An entity's handle as the entity holds it: the value of its hex text, 0 for none. Eight bytes
// where the text took a string's 32 in every entity, compared and hashed as a number. Handles are
// written, read back and given as upper-case hex without leading zeros, so the value is the text;
// a text that is not hex (or is 0) is no handle. Reads as its text where a string is wanted.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vever::cadhost {

class EntityHandle {
 public:
  EntityHandle() = default;
  explicit EntityHandle(std::uint64_t value) : value_(value) {}
  EntityHandle(std::string_view text) : value_(Parse(text)) {}  // NOLINT: stands in for a string
  EntityHandle(const std::string& text) : EntityHandle(std::string_view(text)) {}  // NOLINT
  EntityHandle(const char* text) : EntityHandle(std::string_view(text)) {}         // NOLINT

  std::uint64_t Value() const { return value_; }
  bool empty() const { return value_ == 0; }
  void clear() { value_ = 0; }
  // Upper-case hex; empty for none.
  std::string str() const;
  operator std::string() const { return str(); }  // NOLINT

  friend bool operator==(EntityHandle a, EntityHandle b) = default;
  friend auto operator<=>(EntityHandle a, EntityHandle b) = default;
  // True when `text` is exactly this handle's text (so "" for none).
  friend bool operator==(EntityHandle a, std::string_view text) { return a.Is_Text(text); }
  friend bool operator==(EntityHandle a, const std::string& text) { return a.Is_Text(text); }
  friend bool operator==(EntityHandle a, const char* text) { return a.Is_Text(text); }
  friend std::string operator+(const std::string& a, EntityHandle b) { return a + b.str(); }
  friend std::string operator+(const char* a, EntityHandle b) { return a + b.str(); }
  friend std::string operator+(EntityHandle a, const std::string& b) { return a.str() + b; }
  friend std::string operator+(EntityHandle a, const char* b) { return a.str() + b; }
  friend std::ostream& operator<<(std::ostream& out, EntityHandle handle);

  // The value of a hex text (blanks around it ignored); 0 when it is not one of at most 16 digits.
  static std::uint64_t Parse(std::string_view text);
  // Appends the upper-case hex of `value`.
  static void Append(std::uint64_t value, std::string& out);

 private:
  bool Is_Text(std::string_view text) const;

  std::uint64_t value_ = 0;
};

}  // namespace vever::cadhost

template <>
struct std::hash<vever::cadhost::EntityHandle> {
  std::size_t operator()(vever::cadhost::EntityHandle handle) const noexcept {
    return std::hash<std::uint64_t>{}(handle.Value());
  }
};
