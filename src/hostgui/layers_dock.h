#pragma once
// The layers dock of the drawing window (图层): the active drawing's layers, each with its on/off
// switch and colour. A layer is off when its colour number is negative, as CAD programs store it
// in the DXF layer table; the renderer leaves such layers out of the view and of every export.
#include <QDockWidget>
#include <string>

#include "cadhost/automation/automation.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace vever::hostgui {

bool Layer_Is_On(const cadhost::Layer& layer);
// Both keep the other half: switching keeps the colour, a new colour (1..255) keeps the switch.
// False for a layer the drawing lacks or a colour out of range.
bool Set_Layer_On(cadhost::Drawing& drawing, const std::string& name, bool on);
bool Set_Layer_Color(cadhost::Drawing& drawing, const std::string& name, int aci);

class LayersDock : public QDockWidget {
  Q_OBJECT

 public:
  explicit LayersDock(QWidget* parent = nullptr);

  // Lists the layers of the active document (none without one).
  void Show_Layers(cadhost::Application* app);
  QTreeWidget& List() const { return *list_; }

 signals:
  // A layer was switched or recoloured in the drawing.
  void Layers_Changed();

 private:
  cadhost::Drawing* Drawing() const;
  void Item_Changed(QTreeWidgetItem* item, int column);
  void Ask_Color(QTreeWidgetItem* item, int column);

  QTreeWidget* list_ = nullptr;
  cadhost::Application* app_ = nullptr;
  bool filling_ = false;
};

}  // namespace vever::hostgui
