#pragma once
// Where and how large a TEXT entity's glyphs go: each in the cell the model's text rule
// (cadhost/model/text_box.h) gives it, so the picture, the picks and the extents agree.
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTransform>

#include "cadhost/model/drawing.h"
#include "render/font_map.h"

namespace vever::render {

struct TextLayout {
  QString string;
  QList<QGlyphRun> glyphs;  // shaped once, drawn as they are
  const FontInfo* font = nullptr;
  QTransform glyph_to_local;  // reference-font coordinates (baseline at y 0, y down) to the entity's
  QRectF glyph_box;           // the model's box of the text in reference-font coordinates
};

// Height is the cap height; width factor stretches, oblique shears, rotation turns about the
// alignment point (see cadhost::Text_Frame). Needs a QGuiApplication for the fonts.
TextLayout Layout_Text(const cadhost::Text& text, const cadhost::Drawing& drawing);

}  // namespace vever::render
