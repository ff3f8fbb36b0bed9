/*
 * Scrolls a text leftward by cutting its front on each tick and refilling it from a padded copy
 * once nothing is left.
 */
#include "entry/status_marquee.h"

#include <cmath>

namespace vever::entry {

QString Marquee_Message() {
  return QString::fromUtf8("欢迎使用 Vever 工程地质剖面图绘制系统！") + QString(10, ' ') +
         QString::fromUtf8("在这里您可以得到最好的技术支持、最轻松的工作方式、最高的工作效率");
}

void Advance_Marquee(QString& panel_text, QString& store, int spaces) {
  if (store.isEmpty()) {
    store = QString(spaces, ' ') + panel_text;
    panel_text = store;
  }
  if (!panel_text.isEmpty()) {
    // Drop one character, not half of a surrogate pair.
    panel_text.remove(0, panel_text.at(0).isHighSurrogate() && panel_text.size() > 1 ? 2 : 1);
  } else {
    panel_text = store;
  }
}

int Marquee_Spaces(int panel_width, int space_width) {
  // Guards the division and keeps the count from going negative. A panel of 200 with blanks of 3
  // gets 67.
  if (space_width <= 0 || panel_width <= 0) return 0;
  return static_cast<int>(std::lround(static_cast<double>(panel_width) / space_width));
}

}  // namespace vever::entry
