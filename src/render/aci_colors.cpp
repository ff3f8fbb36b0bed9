#include "render/aci_colors.h"

#include <array>
#include <cmath>

namespace vever::render {
namespace {

// Indexes 10..249 run through 24 hues in 15 degree steps; within a hue the last digit picks
// the brightness (pairs 0-1 full, 2-3 80 %, 4-5 60 %, 6-7 50 %, 8-9 30 %) and odd digits are
// the half-saturated tint. Channels truncate, which reproduces the published table (11 is
// 255,127,127; 16 is 127,0,0; 20 is 255,63,0).
QRgb Hue_Row_Color(int index) {
  static constexpr double kValues[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
  const int row = index / 10;  // rows of ten colours, 15 degrees of hue apart
  const double hue = (row - 1) * 15.0;
  const int digit = index % 10;
  const double value = kValues[digit / 2];
  const double saturation = digit % 2 ? 0.5 : 1.0;
  const double sector = hue / 60.0;
  const int i = static_cast<int>(sector) % 6;
  const double f = sector - std::floor(sector);
  const double max = 255 * value;
  const double min = max * (1 - saturation);
  const double rising = min + (max - min) * f;
  const double falling = max - (max - min) * f;
  double r = 0, g = 0, b = 0;
  switch (i) {
    case 0:
      r = max, g = rising, b = min;
      break;
    case 1:
      r = falling, g = max, b = min;
      break;
    case 2:
      r = min, g = max, b = rising;
      break;
    case 3:
      r = min, g = falling, b = max;
      break;
    case 4:
      r = rising, g = min, b = max;
      break;
    default:
      r = max, g = min, b = falling;
      break;
  }
  return qRgb(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
}

std::array<QRgb, 256> Build_Table() {
  std::array<QRgb, 256> table{};
  const QRgb basics[10] = {qRgb(255, 255, 255), qRgb(255, 0, 0),    qRgb(255, 255, 0), qRgb(0, 255, 0),
                           qRgb(0, 255, 255),   qRgb(0, 0, 255),    qRgb(255, 0, 255), qRgb(255, 255, 255),
                           qRgb(128, 128, 128), qRgb(192, 192, 192)};
  for (int i = 0; i < 10; ++i) table[i] = basics[i];
  for (int i = 10; i < 250; ++i) table[i] = Hue_Row_Color(i);
  const int greys[6] = {51, 91, 132, 173, 214, 255};
  for (int i = 0; i < 6; ++i) table[250 + i] = qRgb(greys[i], greys[i], greys[i]);
  return table;
}

}  // namespace

QColor Aci_Rgb(int index) {
  static const std::array<QRgb, 256> table = Build_Table();
  if (index < 1 || index > 255) index = 7;
  return QColor(table[index]);
}

QColor Display_Color(int index, bool dark_background) {
  if (index < 1 || index > 255 || index == 7) return dark_background ? QColor(Qt::white) : QColor(Qt::black);
  return Aci_Rgb(index);
}

}  // namespace vever::render
