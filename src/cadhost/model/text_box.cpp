/*
 * Measures a text as one line from built-in tables of character widths and places its box in the
 * drawing. The style's font file name selects a serif or sans face, each code point adds its cell
 * to a running advance and ink range, and Place_Frame turns the sums into a map to drawing
 * coordinates. Until that map is applied, lengths are in cap heights with the baseline at 0.
 * Text_Frame also keeps the characters and their positions, while Text_Corners yields only the
 * corners; both use the same cells and placement, so they must change together.
 */
#include "cadhost/model/text_box.h"

#include <algorithm>
#include <cmath>

#include "base/text_codec.h"

namespace vever::cadhost {
namespace {

struct FaceRule {
  const char* key;  // part of the lower-case file name
  TextFace face;
};

// Searched in order and the first key found anywhere in the name wins, so a name holding both
// "song" and "hei" is Serif. Keys must be lower case, as the name is lowered before the search.
constexpr FaceRule kFaceRules[] = {
    {"simfang", TextFace::Serif},  {"fangsong", TextFace::Serif}, {"fs_gb2312", TextFace::Serif},
    {"仿宋", TextFace::Serif},     {"simsun", TextFace::Serif},   {"nsimsun", TextFace::Serif},
    {"song", TextFace::Serif},     {"宋体", TextFace::Serif},     {"simkai", TextFace::Serif},
    {"kaiti", TextFace::Serif},    {"stkaiti", TextFace::Serif},  {"楷体", TextFace::Serif},
    {"simli", TextFace::Serif},    {"stliti", TextFace::Serif},   {"隶书", TextFace::Serif},
    {"stxinwei", TextFace::Serif}, {"新魏", TextFace::Serif},     {"simhei", TextFace::Sans},
    {"hei", TextFace::Sans},       {"黑体", TextFace::Sans},      {"msyh", TextFace::Sans},
    {"yahei", TextFace::Sans},     {"雅黑", TextFace::Sans},      {"txt", TextFace::Sans},
    {"romans", TextFace::Sans},    {"simplex", TextFace::Sans},   {"gbcbig", TextFace::Sans},
    {"hztxt", TextFace::Sans},     {"arial", TextFace::Sans},     {"times", TextFace::Serif},
};

// ASCII from the space to the tilde: the advance in the sans and in the serif face (thousandths
// of a cap height), and the lowest and highest ink over both faces (hundredths).
struct AsciiCell {
  short sans, serif;
  signed char bottom;
  unsigned char top;
};
// Indexed by code minus 0x20, so the order and the count of 95 must stay: 'A' (0x41) is entry 33,
// with an advance of 0.829 in sans and 0.985 in serif.
constexpr AsciiCell kAscii[95] = {
    {306, 351, 0, 0},      {441, 422, -2, 103},    {647, 516, 0, 111},   {757, 787, 0, 100},
    {757, 754, -18, 115},  {1256, 1266, -4, 102},  {928, 1069, -3, 102}, {379, 269, 0, 111},
    {461, 499, -30, 113},  {461, 499, -30, 113},   {637, 656, 0, 112},   {757, 796, 0, 86},
    {379, 449, -26, 18},   {473, 475, 0, 43},      {379, 449, -3, 18},   {535, 483, -25, 109},
    {757, 764, -3, 102},   {757, 646, -1, 102},    {757, 765, 0, 102},   {757, 764, -3, 102},
    {757, 761, -3, 102},   {757, 765, -3, 100},    {757, 765, -3, 102},  {757, 753, 0, 100},
    {757, 765, -3, 102},   {757, 771, -3, 102},    {379, 449, -3, 73},   {379, 449, -26, 73},
    {757, 796, 0, 86},     {757, 796, 0, 72},      {757, 796, 0, 86},    {647, 593, -2, 104},
    {1291, 1251, -24, 99}, {829, 985, 0, 101},     {896, 919, 0, 100},   {870, 948, -3, 103},
    {939, 1056, 0, 100},   {804, 894, 0, 100},     {753, 863, 0, 100},   {940, 1016, -3, 103},
    {993, 1170, 0, 100},   {400, 556, 0, 100},     {730, 551, -20, 100}, {881, 1003, 0, 100},
    {741, 857, 0, 100},    {1108, 1337, 0, 100},   {986, 1092, -1, 100}, {1012, 1052, -3, 103},
    {864, 879, 0, 100},    {1012, 1052, -31, 103}, {866, 981, -2, 100},  {813, 778, -3, 103},
    {817, 904, 0, 100},    {984, 1093, -3, 100},   {784, 979, -1, 100},  {1198, 1444, -1, 100},
    {782, 960, 0, 100},    {724, 942, 0, 100},     {823, 830, 0, 100},   {461, 472, -24, 109},
    {535, 483, -25, 109},  {461, 472, -24, 109},   {757, 796, 0, 103},   {763, 772, -20, 0},
    {827, 597, 0, 119},    {768, 764, -3, 76},     {843, 875, -3, 111},  {696, 738, -3, 76},
    {846, 863, -3, 111},   {756, 749, -3, 76},     {443, 532, 0, 112},   {769, 776, -36, 76},
    {828, 909, 0, 111},    {375, 455, 0, 106},     {375, 427, -38, 106}, {753, 833, 0, 111},
    {387, 458, -2, 111},   {1263, 1336, 0, 76},    {832, 907, 0, 76},    {827, 818, -3, 76},
    {846, 875, -36, 76},   {846, 833, -36, 76},    {529, 634, 0, 76},    {638, 649, -3, 76},
    {514, 503, -3, 95},    {828, 896, -3, 75},     {711, 752, -1, 75},   {1094, 1150, -1, 75},
    {679, 774, 0, 75},     {711, 757, -38, 75},    {648, 683, 0, 75},    {461, 513, -24, 109},
    {368, 433, -39, 115},  {461, 513, -24, 109},   {757, 796, 0, 62},
};

// One character's measures in cap heights; a negative bottom lies below the baseline.
struct Cell {
  double advance, bottom, top;
};

constexpr double kFullWidth[2] = {1.3643, 1.3718};  // sans, serif

// Affects only the ink height in Cell_Of: ideographs and other full-width characters advance
// equally.
bool Is_Ideograph(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// Latin, Greek and Cyrillic letters beyond ASCII are proportional in both faces; the symbols
// that GB 2312 holds among them (± × ÷ ·) and everything from U+2000 on are full width.
bool Is_Narrow_Letter(char32_t c) {
  // These four fall inside the range below, so they have to be excluded first.
  if (c == 0xB1 || c == 0xD7 || c == 0xF7 || c == 0xB7) return false;
  return c >= 0xA0 && c < 0x2000;
}

Cell Cell_Of(char32_t c, TextFace face) {
  const int f = face == TextFace::Serif ? 1 : 0;
  if (c >= 0x20 && c < 0x7F) {
    const AsciiCell& a = kAscii[c - 0x20];
    return {(f ? a.serif : a.sans) / 1000.0, a.bottom / 100.0, a.top / 100.0};
  }
  // The degree sign and superscripts also pass Is_Narrow_Letter, so their own cells must be tried
  // before it.
  if (c == 0xB0) return {0.51, 0, 1.05};                            // the degree sign
  if (c == 0xB2 || c == 0xB3 || c == 0xB9) return {0.57, 0, 1.24};  // superscript digits
  if (Is_Narrow_Letter(c)) return {1.06, -0.4, 1.25};
  if (c < 0x20) return {0, 0, 0};  // control characters draw nothing
  if (Is_Ideograph(c)) return {kFullWidth[f], -0.12, 1.16};
  // Whatever is left counts as full width, including the U+FFFD that stands for a bad byte.
  return {kFullWidth[f], -0.28, 1.24};
}

// Glyphs that reach out of their cell: a few descenders to the left, the serif f to the right.
double Left_Overhang(char32_t c) {
  // Used for the first character only, and the right overhang for the last: inside the line an
  // overhang doesn't widen the box.
  return c == 'j' || c == 'J' || c == 'y' || c == 'v' || c == 'w' ? 0.11 : 0;
}
double Right_Overhang(char32_t c) { return c == 'f' || c == '_' ? 0.1 : 0; }

// Where and how large the text is drawn, after its alignment is resolved.
struct Anchor {
  Point point;
  double rotation, height, width_factor;
};

// Aligned and fit texts run between the two points: aligned scales the height with the width,
// fit stretches the width only.
Anchor Resolve_Anchor(const Text& text, double natural_width) {
  // Starts from the text's own values; `natural_width` is its width in drawing units at that
  // height and width factor.
  Anchor anchor{text.insertion, text.rotation, text.height, text.width_factor};
  const bool two_points =
      (text.halign == HAlign::Aligned || text.halign == HAlign::Fit) && text.valign == VAlign::Baseline;
  if (two_points) {
    const double dx = text.alignment_point.x - text.insertion.x;
    const double dy = text.alignment_point.y - text.insertion.y;
    const double length = std::hypot(dx, dy);
    // Coinciding points or a text without width would give no direction or a division by zero, so
    // the text's own values stay.
    if (length > 0 && natural_width > 0) {
      anchor.rotation = std::atan2(dy, dx);
      if (text.halign == HAlign::Fit) {
        // With a natural width of 10 and points 15 apart the ratio is 1.5: Fit turns a width
        // factor of 1 into 1.5, Aligned turns a height of 2 into 3. Either way the width becomes
        // 15.
        anchor.width_factor *= length / natural_width;
      } else {
        anchor.height *= length / natural_width;
      }
    }
    return anchor;
  }
  // Aligned and Fit with another vertical alignment also end here: they move to the alignment
  // point but are not stretched.
  if (text.halign != HAlign::Left || text.valign != VAlign::Baseline) anchor.point = text.alignment_point;
  return anchor;
}

}  // namespace

std::string Font_File_Name(std::string_view file) {
  const size_t slash = file.find_last_of("/\\");
  // Either slash separates folders, so "fonts/SimSun.ttc" becomes "simsun.ttc"; a name without one
  // is kept whole.
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  return base::To_Lower_Ascii(file);
}

TextFace Face_For_Font_File(std::string_view font_file) {
  const std::string name = Font_File_Name(font_file);
  for (const FaceRule& rule : kFaceRules) {
    if (name.find(rule.key) != std::string::npos) return rule.face;
  }
  // Unknown and empty font names are measured as sans.
  return TextFace::Sans;
}

std::u32string Decode_Utf8(std::string_view text);

namespace {

// Calls `each` with every code point of the UTF-8 text (a bad byte as U+FFFD).
template <typename Each>
void For_Each_Code_Point(std::string_view text, Each&& each) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that can't start one,
    // such as a stray continuation byte.
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    // The mask drops the length bits, and each continuation byte then adds six: C3 A9 gives 3,
    // then 3 * 64 + 0x29 = 0xE9.
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // A sequence cut off by the end of the text is bad from the start, so the loop never reads
    // past it.
    bool good = length > 0 && i + length <= text.size();
    for (int k = 1; good && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      good = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    if (good) {
      each(c);
      i += length;
    } else {
      each(char32_t{0xFFFD});
      // Skips one byte only, so a good character right after a broken sequence is still decoded.
      ++i;
    }
  }
}

bool Has_Frame(const Text& text) {
  // NaN fails the first height test, infinity the second. A text that passes has at least one
  // byte, hence at least one code point.
  return !text.text.empty() && text.height > 0 && std::isfinite(text.height);
}

TextFace Face_Of(const Text& text, const Drawing& drawing) {
  const TextStyle* style = drawing.Find_Text_Style(text.style);
  // A style missing from the drawing is measured as the font "txt".
  return style ? Face_For_Font_File(style->font_file) : Face_For_Font_File("txt");
}

// The frame's box and its place in the drawing, once the cells are summed up.
void Place_Frame(const Text& text, char32_t first, char32_t last, TextFrame& frame) {
  frame.left = -Left_Overhang(first);
  frame.right = frame.advance + Right_Overhang(last);

  // Overhangs widen the box but are left out of this width, so they don't shift the alignment.
  const Anchor anchor = Resolve_Anchor(text, frame.advance * text.height * text.width_factor);
  const double h = anchor.height;
  const double width = frame.advance * h * anchor.width_factor;
  double ox = 0, oy = 0;
  if (text.halign == HAlign::Center || text.halign == HAlign::Middle) ox = -width / 2;
  if (text.halign == HAlign::Right) ox = -width;
  if (text.halign == HAlign::Middle && text.valign == VAlign::Baseline) {
    // Centres on the frame's own vertical range: bottom -0.2, top 1 and height 10 give an offset
    // of -4.
    oy = -(frame.bottom + frame.top) / 2 * h;
  } else if (text.valign == VAlign::Bottom) {
    oy = kTextDescent * h;
  } else if (text.valign == VAlign::Middle) {
    // Half the cap height whatever the characters, so descenders don't move the baseline.
    oy = -h / 2;
  } else if (text.valign == VAlign::Top) {
    oy = -h;
  }
  // Oblique shears about the baseline.
  const Affine glyph{h * anchor.width_factor, 0, h * std::tan(text.oblique), h, ox, oy};
  // The alignment offsets are already in `glyph`, before the rotation, so they run along the
  // text's baseline and the text turns about its anchor point.
  frame.to_drawing =
      glyph.Then(Affine::Rotation(anchor.rotation)).Then(Affine::Translate(anchor.point.x, anchor.point.y));
}

}  // namespace

TextFrame Text_Frame(const Text& text, const Drawing& drawing) {
  TextFrame frame;
  // Such a text gets a default frame without characters.
  if (!Has_Frame(text)) return frame;
  const TextFace face = Face_Of(text, drawing);
  frame.chars = Decode_Utf8(text.text);
  frame.cell_x.reserve(frame.chars.size());
  for (char32_t c : frame.chars) {
    const Cell cell = Cell_Of(c, face);
    // Stored before the advance is added, so it is the cell's left edge: in sans "AB" the B starts
    // 0.829 after the A.
    frame.cell_x.push_back(frame.advance);
    frame.advance += cell.advance;
    frame.bottom = std::min(frame.bottom, cell.bottom);
    frame.top = std::max(frame.top, cell.top);
  }
  // Has_Frame ruled out empty text, so front and back exist.
  Place_Frame(text, frame.chars.front(), frame.chars.back(), frame);
  return frame;
}

// The same box as Text_Frame's, without keeping the characters: boxes of a whole drawing are
// measured for every save.
bool Text_Corners(const Text& text, const Drawing& drawing, Point corners[4]) {
  // `corners` is left untouched when there is no box.
  if (!Has_Frame(text)) return false;
  const TextFace face = Face_Of(text, drawing);
  TextFrame frame;
  char32_t first = 0, last = 0;
  bool any = false;
  For_Each_Code_Point(text.text, [&](char32_t c) {
    // A flag rather than a test for 0, since U+0000 can itself be the first character.
    if (!any) first = c;
    any = true;
    last = c;
    const Cell cell = Cell_Of(c, face);
    frame.advance += cell.advance;
    frame.bottom = std::min(frame.bottom, cell.bottom);
    frame.top = std::max(frame.top, cell.top);
  });
  Place_Frame(text, first, last, frame);
  const Affine& to = frame.to_drawing;
  // Bottom left, bottom right, top right, top left as seen in the unrotated frame. Mapping each
  // corner keeps the slant and rotation, so the result need not be axis-parallel.
  corners[0] = to.Map({frame.left, frame.bottom});
  corners[1] = to.Map({frame.right, frame.bottom});
  corners[2] = to.Map({frame.right, frame.top});
  corners[3] = to.Map({frame.left, frame.top});
  return true;
}

std::vector<Point> Text_Corners(const Text& text, const Drawing& drawing) {
  Point corners[4];
  // Gives either no points or exactly four.
  if (!Text_Corners(text, drawing, corners)) return {};
  return {corners, corners + 4};
}

std::u32string Decode_Utf8(std::string_view text) {
  std::u32string out;
  // Same walk as in Text_Corners, so both see the same characters, bad bytes included.
  For_Each_Code_Point(text, [&](char32_t c) { out.push_back(c); });
  return out;
}

}  // namespace vever::cadhost
