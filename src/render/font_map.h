#pragma once
// Installed fonts in place of the Windows and SHX fonts that text styles name.
#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <string>
#include <string_view>

namespace vever::render {

// Texts are measured and drawn with fonts of this pixel size, then scaled to their height.
constexpr double kReferencePixels = 200;

// The family for a style's font file, by the model's face rule ("simfang.ttf" -> a serif CJK font).
std::string Family_For_Font_File(std::string_view font_file);

struct FontInfo {
  QFont font;
  QRawFont raw;  // the glyphs of `font` itself, without fallback
  QFontMetricsF metrics;
  double cap_height;  // reference pixels from baseline to the top of capitals
  explicit FontInfo(const QFont& f);
};

// The font for a style's font file, falling back to another installed family when the mapped
// one is missing. Cached for the process; needs a QGuiApplication.
const FontInfo& Font_For_File(std::string_view font_file);

}  // namespace vever::render
