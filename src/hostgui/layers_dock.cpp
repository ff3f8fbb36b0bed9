/*
 * Shows the active drawing's layers as a two-column tree and writes ticks and colour choices
 * straight back into the drawing. On/off and colour share one signed number, so each setter
 * changes one half and keeps the other. Show_Layers fills the tree from the drawing; the tree's
 * signals lead to Item_Changed and Ask_Color, which find the layer again by its name and emit
 * Layers_Changed once a setter succeeds.
 */
#include "hostgui/layers_dock.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QPixmap>
#include <QTreeWidget>
#include <cstdlib>

#include "base/text_codec.h"
#include "render/aci_colors.h"

namespace vever::hostgui {

namespace {

enum Column { kName = 0, kColor = 1 };

// Layer names ignore ASCII case, as the drawing's own look-ups do.
cadhost::Layer* Find(cadhost::Drawing& drawing, const std::string& name) {
  for (cadhost::Layer& layer : drawing.layers)
    if (base::Equal_Ignoring_Case(layer.name, name)) return &layer;
  return nullptr;
}

QIcon Swatch(int aci) {
  QPixmap pixmap(14, 14);
  pixmap.fill(render::Aci_Rgb(aci));
  return QIcon(pixmap);
}

}  // namespace

bool Layer_Is_On(const cadhost::Layer& layer) { return layer.color >= 0; }

bool Set_Layer_On(cadhost::Drawing& drawing, const std::string& name, bool on) {
  cadhost::Layer* layer = Find(drawing, name);
  if (!layer) return false;
  // Taking the absolute value first gives repeated calls the same result: 3 switched off becomes
  // -3, stays -3 when switched off again, and returns to 3 when switched on.
  const int aci = std::abs(layer->color);
  layer->color = on ? aci : -aci;
  return true;
}

bool Set_Layer_Color(cadhost::Drawing& drawing, const std::string& name, int aci) {
  cadhost::Layer* layer = Find(drawing, name);
  if (!layer || aci < 1 || aci > 255) return false;
  // The old sign is read before the number is replaced: a layer at -3 recoloured to 5 becomes -5
  // and stays off.
  layer->color = Layer_Is_On(*layer) ? aci : -aci;
  return true;
}

LayersDock::LayersDock(QWidget* parent) : QDockWidget(QString::fromUtf8("图层"), parent) {
  setObjectName("LayersDock");
  list_ = new QTreeWidget(this);
  list_->setObjectName("LayerList");
  list_->setRootIsDecorated(false);
  list_->setColumnCount(2);
  list_->setHeaderLabels({QString::fromUtf8("图层"), QString::fromUtf8("颜色")});
  list_->header()->setSectionResizeMode(kName, QHeaderView::Stretch);
  list_->header()->setStretchLastSection(false);
  list_->setToolTip(QString::fromUtf8("勾选：图层打开（显示、打印）；双击颜色：改颜色"));
  setWidget(list_);
  connect(list_, &QTreeWidget::itemChanged, this, &LayersDock::Item_Changed);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &LayersDock::Ask_Color);
}

// Looked up on each call, so an edit goes to the document active at that moment; null without an
// application or an active document.
cadhost::Drawing* LayersDock::Drawing() const {
  if (!app_ || !app_->Has_Active_Document()) return nullptr;
  return &app_->ActiveDocument().Data();
}

void LayersDock::Show_Layers(cadhost::Application* app) {
  app_ = app;
  // Setting an item's text or box fires itemChanged. Unguarded, the name set below would reach
  // Item_Changed while the box is still unticked and switch the layer off in the drawing.
  filling_ = true;
  list_->clear();
  if (const cadhost::Drawing* drawing = Drawing()) {
    for (const cadhost::Layer& layer : drawing->layers) {
      auto* item = new QTreeWidgetItem(list_);
      item->setText(kName, QString::fromStdString(layer.name));
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(kName, Layer_Is_On(layer) ? Qt::Checked : Qt::Unchecked);
      const int aci = std::abs(layer.color);
      item->setIcon(kColor, Swatch(aci));
      item->setText(kColor, QString::number(aci));
      if (layer.Frozen()) {
        // Frozen in another program: hidden whatever its box says, until thawed there.
        item->setForeground(kName, list_->palette().color(QPalette::Disabled, QPalette::Text));
        item->setToolTip(kName, QString::fromUtf8("冻结：不显示、不打印（在原来的程序中解冻）"));
      }
    }
  }
  filling_ = false;
}

void LayersDock::Item_Changed(QTreeWidgetItem* item, int column) {
  cadhost::Drawing* drawing = Drawing();
  if (filling_ || column != kName || !drawing) return;
  if (Set_Layer_On(*drawing, item->text(kName).toStdString(), item->checkState(kName) == Qt::Checked))
    emit Layers_Changed();
}

void LayersDock::Ask_Color(QTreeWidgetItem* item, int column) {
  cadhost::Drawing* drawing = Drawing();
  if (column != kColor || !drawing) return;
  bool ok = false;
  const int aci = QInputDialog::getInt(this, QString::fromUtf8("图层颜色"),
                                       QString::fromUtf8("%1 的颜色号 (1–255)：").arg(item->text(kName)),
                                       item->text(kColor).toInt(), 1, 255, 1, &ok);
  if (!ok || !Set_Layer_Color(*drawing, item->text(kName).toStdString(), aci)) return;
  // Rebuilds the list so that swatch and number follow the new colour. This deletes `item`, which
  // must not be used afterwards.
  Show_Layers(app_);
  emit Layers_Changed();
}

}  // namespace vever::hostgui
