#pragma once
// The page size a PDF file declares, for the tests of the exports and of printing.
#include <QFile>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

namespace vever::testing {

// The page of a PDF in points, from its first MediaBox; empty when the file has none.
inline QSizeF Pdf_Media_Box(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QRegularExpression box(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])");
  const auto match = box.match(QString::fromLatin1(file.readAll()));
  if (!match.hasMatch()) return {};
  return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

}  // namespace vever::testing
