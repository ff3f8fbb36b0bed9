/*
 * Turns a list of entity pointers into display strings and reports edits of a single text. Each
 * property row shows the value the entities share, a marker where they differ, or nothing for an
 * empty list. The string last put in the text box is remembered, and a finished edit is reported
 * only when the box holds something else. None of the entity pointers is kept after the call that
 * shows them.
 */
#include "hostgui/properties_dock.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <functional>

namespace vever::hostgui {

namespace {

// In the text box this marker stands for several differing texts, and the box is then read-only,
// so the marker is not emitted as an edit.
const QString kVarious = QString::fromUtf8("*多种*");

// The two special values are tested before the number is printed; any other colour shows as its
// number, 7 as "7".
QString Color_Text(int color) {
  if (color == cadhost::kColorByLayer) return "ByLayer";
  if (color == cadhost::kColorByBlock) return "ByBlock";
  return QString::number(color);
}

// The value all entities share, else "various".
QString Common(const std::vector<const cadhost::Entity*>& entities,
               const std::function<QString(const cadhost::Entity&)>& value) {
  // Keeps front() off an empty vector; an empty list gives an empty string, not the marker.
  if (entities.empty()) return {};
  QString first = value(*entities.front());
  // The comparison is made on the formatted strings, so what counts as equal is what reads the
  // same. The first entity is compared with itself as well, which lets a list of one give its own
  // value.
  for (const cadhost::Entity* entity : entities)
    if (value(*entity) != first) return kVarious;
  return first;
}

// One point a line with three decimals: (1.5, 2) becomes "1.500, 2.000". An entity without points
// gives an empty string.
QString Points_Text(const cadhost::Entity& entity) {
  QStringList lines;
  for (const cadhost::Point& p : Points_Of(entity))
    lines << QString("%1, %2").arg(p.x, 0, 'f', 3).arg(p.y, 0, 'f', 3);
  return lines.join('\n');
}

}  // namespace

std::vector<cadhost::Point> Points_Of(const cadhost::Entity& entity) {
  using namespace cadhost;
  // Shared by the two polyline kinds; only the position of each vertex is taken over.
  auto vertices = [](const VertexList& list) {
    std::vector<Point> points;
    points.reserve(list.size());
    for (const Vertex& v : list) points.push_back(v.p);
    return points;
  };
  // std::visit needs an overload for each alternative of the variant, so a new entity kind has to
  // be given its points here before this compiles. The lambda is passed in by reference because a
  // local struct cannot capture it.
  struct Visitor {
    decltype(vertices)& of_vertices;
    std::vector<Point> operator()(const Text& e) const { return {e.insertion}; }
    std::vector<Point> operator()(const LwPolyline& e) const { return of_vertices(e.vertices); }
    std::vector<Point> operator()(const Polyline2d& e) const { return of_vertices(e.vertices); }
    std::vector<Point> operator()(const Hatch& e) const {
      // Only the first loop is listed, and a hatch without loops gives no points.
      return e.loops.empty() ? std::vector<Point>{} : e.loops.front().points;
    }
    std::vector<Point> operator()(const BlockRef& e) const { return {e.insertion}; }
    std::vector<Point> operator()(const Line& e) const { return {e.start, e.end}; }
    std::vector<Point> operator()(const Circle& e) const { return {e.center}; }
    // An arc is placed by its centre; its two ends are not listed.
    std::vector<Point> operator()(const Arc& e) const { return {e.center}; }
    std::vector<Point> operator()(const Solid& e) const {
      return {std::begin(e.corners), std::end(e.corners)};
    }
    std::vector<Point> operator()(const PointEntity& e) const { return {e.location}; }
    std::vector<Point> operator()(const UnknownEntity&) const { return {}; }
  };
  return std::visit(Visitor{vertices}, entity);
}

PropertiesDock::PropertiesDock(QWidget* parent) : QDockWidget(QString::fromUtf8("属性"), parent) {
  setObjectName("PropertiesDock");
  auto* body = new QWidget(this);
  auto* form = new QFormLayout(body);
  // Must come before the first Add_Row, which reaches the form through widget() and its layout.
  setWidget(body);
  count_ = Add_Row("PropertyCount", QString::fromUtf8("选中"));
  type_ = Add_Row("PropertyType", QString::fromUtf8("类型"));
  layer_ = Add_Row("PropertyLayer", QString::fromUtf8("图层"));
  color_ = Add_Row("PropertyColor", QString::fromUtf8("颜色"));
  linetype_ = Add_Row("PropertyLinetype", QString::fromUtf8("线型"));
  text_ = new QLineEdit(body);
  text_->setObjectName("PropertyText");
  form->addRow(QString::fromUtf8("文字"), text_);
  points_ = new QPlainTextEdit(body);
  points_->setObjectName("PropertyPoints");
  points_->setReadOnly(true);
  form->addRow(QString::fromUtf8("点"), points_);
  // Qt sends editingFinished when the box loses focus as well as on Return, so it can come with
  // nothing typed. Comparing with shown_text_ drops those, and updating shown_text_ before the
  // emit keeps a second signal for the same text from being passed on.
  connect(text_, &QLineEdit::editingFinished, this, [this] {
    if (text_->isReadOnly() || text_->text() == shown_text_) return;
    shown_text_ = text_->text();
    emit Text_Edited(shown_text_);
  });
  // Starts in the state of an empty selection, with the text box disabled.
  Show_Entities({});
}

// The label belongs to the dock's inner widget as its parent, so the pointers kept in the fields
// are not deleted by hand. The cast relies on the constructor having given that widget a
// QFormLayout.
QLabel* PropertiesDock::Add_Row(const char* name, const QString& caption) {
  auto* label = new QLabel(widget());
  label->setObjectName(name);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  static_cast<QFormLayout*>(widget()->layout())->addRow(caption, label);
  return label;
}

void PropertiesDock::Show_Entities(const std::vector<const cadhost::Entity*>& entities) {
  using cadhost::Props_Of;
  count_->setText(entities.empty() ? QString::fromUtf8("无") : QString::number(entities.size()));
  type_->setText(
      Common(entities, [](const auto& e) { return QString::fromStdString(cadhost::Object_Name_Of(e)); }));
  layer_->setText(Common(entities, [](const auto& e) { return QString::fromStdString(Props_Of(e).layer); }));
  color_->setText(Common(entities, [](const auto& e) { return Color_Text(Props_Of(e).color); }));
  linetype_->setText(
      Common(entities, [](const auto& e) { return QString::fromStdString(Props_Of(e).linetype); }));
  // Not null only for a list of exactly one entity that is a text; this alone decides whether the
  // box can be edited.
  const cadhost::Text* text = entities.size() == 1 ? std::get_if<cadhost::Text>(entities.front()) : nullptr;
  const bool all_texts = !entities.empty() &&
                         std::all_of(entities.begin(), entities.end(),
                                     [](const auto* e) { return std::holds_alternative<cadhost::Text>(*e); });
  // One text "A" shows "A"; two texts "A" and "B" show the marker; a text and a line show nothing.
  // It is set before the box so that both agree when the next edit ends.
  shown_text_ =
      text ? QString::fromStdString(text->text)
      : all_texts
          ? Common(entities,
                   [](const auto& e) { return QString::fromStdString(std::get<cadhost::Text>(e).text); })
          : QString();
  text_->setText(shown_text_);
  // Several texts leave the box enabled but read-only, so a shared value can be read and copied
  // but not changed.
  text_->setReadOnly(!text);
  text_->setEnabled(all_texts);
  points_->setPlainText(entities.size() == 1 ? Points_Text(*entities.front()) : QString());
}

}  // namespace vever::hostgui
