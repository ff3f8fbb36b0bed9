#pragma once
// Where and how large a TEXT entity's glyphs go.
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
  QList<QGlyphRun> glyphs;    // shaped once, drawn as they are
  const FontInfo* font = nullptr;
  QTransform glyph_to_local;  // reference-font coordinates (baseline at y 0, y down) to the entity's
  QRectF glyph_box;           // the ink and advance box in reference-font coordinates
};

// Height is the cap height; width factor stretches, oblique shears, rotation turns about the
// alignment point. Needs a QGuiApplication for the fonts.
TextLayout Layout_Text(const cadhost::Text& text, const cadhost::Drawing& drawing);

}  // namespace vever::render
