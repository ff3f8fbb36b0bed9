/*
 * Splits a stratum code into main, subscript and superscript by looking at its second character,
 * then cutting the rest at the opposite mark.
 */
#include "draw/code_markup.h"

#include "base/text_codec.h"

namespace vever::draw {

SplitFields Split_Field(std::string_view text, std::string_view delimiter) {
  // An empty delimiter would be found at position 0 and push the whole text into the second field.
  const auto at = delimiter.empty() ? std::string_view::npos : text.find(delimiter);
  if (at == std::string_view::npos) return {std::string(text), {}};
  return {std::string(text.substr(0, at)), std::string(text.substr(at + delimiter.size()))};
}

CodeParts Parse_Code_Markup(std::string_view text) {
  CodeParts parts;
  const std::u32string points = base::To_Code_Points(text);
  parts.code_main = std::string(text);
  // Counted in code points, so a multi-byte first letter is still one character.
  if (points.size() >= 2 && (points[1] == U'$' || points[1] == U'^')) {
    parts.code_main = base::From_Code_Points(points.substr(0, 1));
    const bool sub_first = points[1] == U'$';
    const SplitFields fields = Split_Field(base::From_Code_Points(points.substr(2)), sub_first ? "^" : "$");
    // "Q^al$4" leaves "al$4", cut at "$" into superscript "al" and subscript "4".
    parts.code_sub = sub_first ? fields[0] : fields[1];
    parts.code_sup = sub_first ? fields[1] : fields[0];
  }
  parts.code_main = base::To_Upper_Ascii(parts.code_main);
  return parts;
}

}  // namespace vever::draw
