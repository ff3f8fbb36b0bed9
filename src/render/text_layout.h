#pragma once
// Where and how large a TEXT entity's glyphs go.
#include <QRectF>
#include <QString>
#include <QTransform>
#include <string>
#include <string_view>

#include "cadhost/drawing.h"
#include "render/font_map.h"

namespace vever::render {

// The string as shown: %%d degree, %%p plus-minus, %%c diameter, %%% percent, %%nnn a code,
// \U+XXXX a Unicode character; the underline and overline toggles %%u and %%o are dropped.
std::string Decode_Text_Codes(std::string_view text);

struct TextLayout {
  QString string;
  const FontInfo* font = nullptr;
  QTransform glyph_to_local;  // reference-font coordinates (baseline at y 0, y down) to the entity's
  QRectF glyph_box;           // the ink and advance box in reference-font coordinates
};

// Height is the cap height; width factor stretches, oblique shears, rotation turns about the
// alignment point. Needs a QGuiApplication for the fonts.
TextLayout Layout_Text(const cadhost::Text& text, const cadhost::Drawing& drawing);

}  // namespace vever::render
