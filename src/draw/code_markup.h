#pragma once
// Stratum codes as the legend and the columns write them: a main letter with a superscript and
// a subscript, marked "Q$4^al" or "Q^al$4"; and the field split they are read with.
#include <array>
#include <string>
#include <string_view>

namespace vever::draw {

using SplitFields = std::array<std::string, 2>;

struct CodeParts {
  std::string code_main;
  std::string code_sup;
  std::string code_sub;
  bool operator==(const CodeParts&) const = default;
};

// The text before and after the first delimiter; all of it first when the delimiter is missing.
SplitFields Split_Field(std::string_view text, std::string_view delimiter);

// The first character (upper case) is the main code when the second is "$" (subscript first) or
// "^" (superscript first); otherwise the whole text, upper case, is the main code.
CodeParts Parse_Code_Markup(std::string_view text);

}  // namespace vever::draw
