#include "render/font_map.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>
#include <algorithm>
#include <map>
#include <mutex>

#include "cadhost/model/text_box.h"

namespace vever::render {
namespace {

constexpr const char* kSans = "Noto Sans CJK SC";
constexpr const char* kSerif = "Noto Serif CJK SC";

// Our builds of the CJK faces (made with the support library): the same glyphs without the
// radical blocks, which share the ideographs' glyphs. A PDF maps each glyph back to the lowest
// code point that reaches it, so with the installed faces "水" is copied and searched as "⽔".
struct DerivedFace {
  const char* family;
  const char* derived;
  const char* file;
};
constexpr DerivedFace kDerivedFaces[] = {
    {kSans, "Vever Sans CJK SC", "VeverSansCJKsc-Regular.otf"},
    {kSerif, "Vever Serif CJK SC", "VeverSerifCJKsc-Regular.otf"},
};

// The build tree's faces while working in it, else the installed ones; once per process.
void Register_Derived_Faces() {
  static const bool registered = [] {
    const QString folder = QFileInfo::exists(QStringLiteral(VEVER_BUILD_FONTS))
                               ? QStringLiteral(VEVER_BUILD_FONTS)
                               : QStringLiteral(VEVER_INSTALLED_FONTS);
    for (const DerivedFace& face : kDerivedFaces) {
      const QString path = folder + '/' + QString::fromUtf8(face.file);
      if (QFileInfo::exists(path)) QFontDatabase::addApplicationFont(path);
    }
    return true;
  }();
  (void)registered;
}

// The derived face of a family when there is one.
QString Preferred_Face(const QStringList& installed, const char* family) {
  for (const DerivedFace& face : kDerivedFaces) {
    QString derived = QString::fromUtf8(face.derived);
    if (std::string_view(face.family) == family && installed.contains(derived, Qt::CaseInsensitive))
      return derived;
  }
  return QString::fromUtf8(family);
}

QString Installed_Family(const std::string& wanted) {
  Register_Derived_Faces();
  const QStringList installed = QFontDatabase::families();
  const char* candidates[] = {wanted.c_str(), kSans, kSerif, "DejaVu Sans"};
  for (const char* family : candidates) {
    QString face = Preferred_Face(installed, family);
    if (installed.contains(face, Qt::CaseInsensitive)) return face;
  }
  return QString();  // the toolkit's default family
}

}  // namespace

std::string Family_For_Font_File(std::string_view font_file) {
  return cadhost::Face_For_Font_File(font_file) == cadhost::TextFace::Serif ? kSerif : kSans;
}

FontInfo::FontInfo(const QFont& f)
    : font(f), raw(QRawFont::fromFont(f)), metrics(f), cap_height(metrics.capHeight()) {
  if (!(cap_height > 0)) cap_height = metrics.tightBoundingRect(QStringLiteral("H")).height();
  if (!(cap_height > 0)) cap_height = 0.7 * metrics.ascent();
  if (!(cap_height > 0)) cap_height = 0.7 * kReferencePixels;
}

const FontInfo& Font_For_File(std::string_view font_file) {
  static std::mutex mutex;
  // One entry per family the files map to: a drawing may name any number of font files.
  static std::map<std::string, FontInfo> cache;
  const std::string key = Family_For_Font_File(font_file);
  std::lock_guard lock(mutex);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  QFont font;
  const QString family = Installed_Family(key);
  if (!family.isEmpty()) font.setFamily(family);
  font.setPixelSize(static_cast<int>(kReferencePixels));
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferOutline);
  return cache.emplace(key, FontInfo(font)).first->second;
}

}  // namespace vever::render
