#include "render/text_layout.h"

#include <QRawFont>
#include <QTextLayout>
#include <cmath>

namespace vever::render {
namespace {

using cadhost::HAlign;
using cadhost::VAlign;

// The glyphs' own outlines, not the line's ascent and descent.
QRectF Ink_Box(const QList<QGlyphRun>& runs) {
  QRectF ink;
  for (const QGlyphRun& run : runs) {
    const QRawFont font = run.rawFont();
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
      const QRectF glyph = font.boundingRect(indexes[i]).translated(positions[i]);
      if (!glyph.isEmpty()) ink = ink.united(glyph);
    }
  }
  return ink;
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

TextLayout Layout_Text(const cadhost::Text& text, const cadhost::Drawing& drawing) {
  TextLayout layout;
  const cadhost::TextStyle* style = drawing.Find_Text_Style(text.style);
  layout.font = &Font_For_File(style ? style->font_file : std::string("txt"));
  layout.string = QString::fromUtf8(text.text);  // the reader has already turned control codes into characters
  const QFontMetricsF& metrics = layout.font->metrics;
  QTextLayout shaper(layout.string, layout.font->font);
  shaper.beginLayout();
  QTextLine line = shaper.createLine();
  shaper.endLayout();
  double advance = 0;
  if (line.isValid()) {
    line.setPosition(QPointF(0, -line.ascent()));  // baseline at y 0
    advance = line.naturalTextWidth();
    layout.glyphs = shaper.glyphRuns();
  }
  const QRectF ink = Ink_Box(layout.glyphs);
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
