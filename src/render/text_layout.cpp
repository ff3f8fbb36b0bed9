#include "render/text_layout.h"

#include <QRawFont>
#include <QTextLayout>

#include "cadhost/model/text_box.h"
#include "render/geometry.h"

namespace vever::render {
namespace {

struct PlacedGlyph {
  QRawFont font;
  quint32 index;
  QPointF position;
};

// The character's glyph in the style's face, or in whatever face the toolkit falls back to.
void Place_Glyph(char32_t c, double x, const FontInfo& info, std::vector<PlacedGlyph>& out) {
  const QString one = QString::fromUcs4(&c, 1);
  const QList<quint32> indexes = info.raw.isValid() ? info.raw.glyphIndexesForString(one) : QList<quint32>();
  if (indexes.size() == 1 && indexes[0] != 0) {
    out.push_back({info.raw, indexes[0], QPointF(x, 0)});
    return;
  }
  QTextLayout shaper(one, info.font);
  shaper.beginLayout();
  QTextLine line = shaper.createLine();
  shaper.endLayout();
  if (!line.isValid()) return;
  line.setPosition(QPointF(0, -line.ascent()));  // baseline at y 0
  for (const QGlyphRun& run : shaper.glyphRuns()) {
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
      out.push_back({run.rawFont(), glyphs[i], positions[i] + QPointF(x, 0)});
    }
  }
}

// One run per stretch of glyphs from the same face.
QList<QGlyphRun> Runs_Of(const std::vector<PlacedGlyph>& glyphs) {
  QList<QGlyphRun> runs;
  for (size_t i = 0; i < glyphs.size();) {
    size_t j = i;
    QList<quint32> indexes;
    QList<QPointF> positions;
    for (; j < glyphs.size() && glyphs[j].font == glyphs[i].font; ++j) {
      indexes.append(glyphs[j].index);
      positions.append(glyphs[j].position);
    }
    QGlyphRun run;
    run.setRawFont(glyphs[i].font);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    runs.append(run);
    i = j;
  }
  return runs;
}

}  // namespace

TextLayout Layout_Text(const cadhost::Text& text, const cadhost::Drawing& drawing) {
  TextLayout layout;
  const cadhost::TextStyle* style = drawing.Find_Text_Style(text.style);
  layout.font = &Font_For_File(style ? style->font_file : std::string("txt"));
  const cadhost::TextFrame frame = cadhost::Text_Frame(text, drawing);
  if (frame.Empty()) return layout;
  // The reader has already turned control codes into characters.
  layout.string = QString::fromUcs4(frame.chars.data(), static_cast<qsizetype>(frame.chars.size()));
  const double cap = layout.font->cap_height;
  std::vector<PlacedGlyph> glyphs;
  for (size_t i = 0; i < frame.chars.size(); ++i)
    Place_Glyph(frame.chars[i], frame.cell_x[i] * cap, *layout.font, glyphs);
  layout.glyphs = Runs_Of(glyphs);
  layout.glyph_box =
      QRectF(QPointF(frame.left * cap, -frame.top * cap), QPointF(frame.right * cap, -frame.bottom * cap));
  // Reference pixels (y down) to the model's cap-height units (y up), then to the drawing.
  layout.glyph_to_local = QTransform::fromScale(1 / cap, -1 / cap) * To_Q(frame.to_drawing);
  return layout;
}

}  // namespace vever::render
