#pragma once
// Where a TEXT entity's characters go and the box they take, by one rule for the renderer (which
// draws each glyph in its cell), the picks and the DXF extents. As CAD text styles do, a
// character has a nominal advance: full width for ideographs and most symbols, a fixed table for
// ASCII, both in cap heights, for the two faces the style fonts are drawn with.
#include <string>
#include <string_view>
#include <vector>

#include "cadhost/model/drawing.h"
#include "cadhost/model/plane.h"

namespace vever::cadhost {

// The faces texts are drawn with: brush and serif fonts (song, fangsong, kai, ...) with the serif
// face, the rest (hei, yahei, the single-stroke SHX fonts) with the sans face.
enum class TextFace { Sans, Serif };
TextFace Face_For_Font_File(std::string_view font_file);
// A style's font file without its folder, in lower case ASCII: "Fonts\\SimFang.TTF" -> "simfang.ttf".
std::string Font_File_Name(std::string_view file);

// The descent below the baseline that "bottom" alignment stands on, in cap heights.
constexpr double kTextDescent = 0.393;

struct TextFrame {
  std::u32string chars;        // the text, decoded (a bad UTF-8 byte as U+FFFD)
  std::vector<double> cell_x;  // the left edge of each character's cell, in cap heights
  double advance = 0;          // the sum of the cells
  // The box of the ink in cap heights: baseline at y 0, y up, the first cell starting at x 0.
  double left = 0, bottom = 0, right = 0, top = 0;
  Affine to_drawing;  // cap-height units to drawing coordinates
  bool Empty() const { return chars.empty(); }
};

// Height is the cap height; width factor stretches, oblique shears, rotation turns about the
// alignment point; aligned and fit texts run between their two points. Empty for an empty text
// or one without a positive height.
TextFrame Text_Frame(const Text& text, const Drawing& drawing);

// The corners of the text's box in drawing coordinates, counter-clockwise from the lower left;
// empty when the frame is.
std::vector<Point> Text_Corners(const Text& text, const Drawing& drawing);
// The same into `corners`, without allocating; false (and nothing written) when the frame is empty.
bool Text_Corners(const Text& text, const Drawing& drawing, Point corners[4]);

std::u32string Decode_Utf8(std::string_view text);

}  // namespace vever::cadhost
