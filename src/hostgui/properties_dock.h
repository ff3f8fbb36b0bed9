#pragma once
// The 属性 dock: what the selection is (object name, layer, colour, linetype, and the text or the
// points of one entity; for several their count and the values they share). The text of a single
// text entity can be edited; Return hands it on.
#include <QDockWidget>
#include <vector>

#include "cadhost/model/drawing.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace vever::hostgui {

class PropertiesDock : public QDockWidget {
  Q_OBJECT

 public:
  explicit PropertiesDock(QWidget* parent = nullptr);

  // Shows these entities (in draw order); none clears the dock.
  void Show_Entities(const std::vector<const cadhost::Entity*>& entities);

 signals:
  // The text box of a single text entity was changed and confirmed.
  void Text_Edited(QString text);

 private:
  QLabel* Add_Row(const char* name, const QString& caption);

  QLabel* count_ = nullptr;
  QLabel* type_ = nullptr;
  QLabel* layer_ = nullptr;
  QLabel* color_ = nullptr;
  QLabel* linetype_ = nullptr;
  QLineEdit* text_ = nullptr;
  QPlainTextEdit* points_ = nullptr;
  QString shown_text_;
};

// The points that place an entity: a text's insertion point, a polyline's vertices, a line's
// ends, a hatch's outer loop, ...
std::vector<cadhost::Point> Points_Of(const cadhost::Entity& entity);

}  // namespace vever::hostgui
