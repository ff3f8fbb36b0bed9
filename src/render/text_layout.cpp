#include "render/text_layout.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace vever::render {
namespace {

using cadhost::HAlign;
using cadhost::VAlign;

void Append_Code_Point(std::string& out, unsigned cp) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool Is_Hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// Handles one %% code at `i` (pointing at the first %); returns the characters consumed, 0 if none.
size_t Decode_Percent_Code(std::string_view text, size_t i, std::string& out) {
  if (i + 2 >= text.size() || text[i + 1] != '%') return 0;
  const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 2])));
  switch (code) {
    case 'd': out += "\u00B0"; return 3;
    case 'p': out += "\u00B1"; return 3;
    case 'c': out += "\u00D8"; return 3;
    case '%': out += '%'; return 3;
    case 'u':
    case 'o': return 3;
    default: break;
  }
  if (i + 4 < text.size() && Is_Digit(text[i + 2]) && Is_Digit(text[i + 3]) && Is_Digit(text[i + 4])) {
    Append_Code_Point(out, static_cast<unsigned>(std::atoi(std::string(text.substr(i + 2, 3)).c_str())));
    return 5;
  }
  return 0;
}

size_t Decode_Unicode_Escape(std::string_view text, size_t i, std::string& out) {
  if (i + 7 > text.size() || text.substr(i, 3) != "\\U+") return 0;
  for (size_t k = 3; k < 7; ++k) {
    if (!Is_Hex(text[i + k])) return 0;
  }
  Append_Code_Point(out, static_cast<unsigned>(std::strtoul(std::string(text.substr(i + 3, 4)).c_str(), nullptr, 16)));
  return 7;
}

struct Anchor {
  cadhost::Point point;
  double rotation;
  double height;
  double width_factor;
};

// Aligned and fit texts run between the two points: aligned scales the height with the width,
// fit stretches the width only.
Anchor Resolve_Anchor(const cadhost::Text& text, double natural_width) {
  Anchor anchor{text.insertion, text.rotation, text.height, text.width_factor};
  const bool two_points = (text.halign == HAlign::Aligned || text.halign == HAlign::Fit) && text.valign == VAlign::Baseline;
  if (two_points) {
    const double dx = text.alignment_point.x - text.insertion.x;
    const double dy = text.alignment_point.y - text.insertion.y;
    const double length = std::hypot(dx, dy);
    if (length > 0 && natural_width > 0) {
      anchor.rotation = std::atan2(dy, dx);
      if (text.halign == HAlign::Fit) {
        anchor.width_factor *= length / natural_width;
      } else {
        anchor.height *= length / natural_width;
      }
    }
    return anchor;
  }
  if (text.halign != HAlign::Left || text.valign != VAlign::Baseline) anchor.point = text.alignment_point;
  return anchor;
}

}  // namespace

std::string Decode_Text_Codes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t used = 0;
    if (text[i] == '%') used = Decode_Percent_Code(text, i, out);
    if (text[i] == '\\') used = Decode_Unicode_Escape(text, i, out);
    if (used == 0) {
      out += text[i];
      used = 1;
    }
    i += used;
  }
  return out;
}

TextLayout Layout_Text(const cadhost::Text& text, const cadhost::Drawing& drawing) {
  TextLayout layout;
  const cadhost::TextStyle* style = drawing.Find_Text_Style(text.style);
  layout.font = &Font_For_File(style ? style->font_file : std::string("txt"));
  layout.string = QString::fromUtf8(Decode_Text_Codes(text.text));
  const QFontMetricsF& metrics = layout.font->metrics;
  const double advance = metrics.horizontalAdvance(layout.string);
  const QRectF ink = metrics.tightBoundingRect(layout.string);
  const double cap = layout.font->cap_height;
  layout.glyph_box = ink.united(QRectF(0, -cap, advance, cap));

  const double natural_scale = text.height / cap;
  const Anchor anchor = Resolve_Anchor(text, advance * natural_scale * text.width_factor);
  const double k = anchor.height / cap;  // drawing units per reference pixel
  const double width = advance * k * anchor.width_factor;

  double ox = 0, oy = 0;
  if (text.halign == HAlign::Center || text.halign == HAlign::Middle) ox = -width / 2;
  if (text.halign == HAlign::Right) ox = -width;
  if (text.halign == HAlign::Middle && text.valign == VAlign::Baseline) {
    oy = ink.isEmpty() ? -anchor.height / 2 : (ink.top() + ink.bottom()) / 2 * k;
  } else if (text.valign == VAlign::Bottom) {
    oy = metrics.descent() * k;
  } else if (text.valign == VAlign::Middle) {
    oy = -anchor.height / 2;
  } else if (text.valign == VAlign::Top) {
    oy = -anchor.height;
  }
  // Glyph y grows downwards; drawing y grows upwards. Oblique shears about the baseline.
  const QTransform glyph(k * anchor.width_factor, 0, -k * std::tan(text.oblique), -k, ox, oy);
  const double c = std::cos(anchor.rotation), s = std::sin(anchor.rotation);
  const QTransform place(c, s, -s, c, anchor.point.x, anchor.point.y);
  layout.glyph_to_local = glyph * place;
  return layout;
}

}  // namespace vever::render
