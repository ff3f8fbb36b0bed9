#pragma once
// The canvas of the drawing window: paints model space of the active document, zooms with the
// wheel about the cursor, pans with the middle button, and takes point and entity picks.
#include <QPixmap>
#include <QWidget>
#include <optional>
#include <string>

#include "cadhost/automation/automation.h"
#include "hostgui/view_transform.h"
#include "render/render.h"

namespace vever::hostgui {

class Selection;

enum class PickMode { None, Point, Entity };

class DrawingView : public QWidget {
  Q_OBJECT

 public:
  // Pixels around the cursor within which an entity pick finds an entity.
  static constexpr double kPickAperture = 6.0;

  explicit DrawingView(QWidget* parent = nullptr);

  // The application whose active document is shown; may be null (nothing shown).
  void Set_Application(cadhost::Application* app);
  // The document changed outside the view: repaint it. Until the user zooms or pans, the view
  // shows the whole drawing; another document or the first entities of an empty one show it
  // whole again.
  void Drawing_Changed();
  void Zoom_To_Extents();
  // Shows a view seen before (its centre and scale) until the user zooms to extents again.
  void Look_At(cadhost::Point center, double scale);

  void Begin_Pick(PickMode mode);
  void End_Pick();
  PickMode Pick_Mode() const { return pick_mode_; }
  const std::string& Highlighted() const { return highlighted_; }
  // Painted highlighted as the pick is; may be null.
  void Set_Selection(const Selection* selection);

  const ViewTransform& View() const { return view_; }
  cadhost::Point To_Drawing(QPointF device) const;
  QPointF To_Device(cadhost::Point p) const;

 signals:
  void Point_Picked(double x, double y);
  void Entity_Picked(QString handle, double x, double y);
  void Entity_Missed();
  void Pick_Cancelled();
  void Cursor_Moved(double x, double y);
  // Outside picks: a left click, a window dragged with the left button (crossing when dragged
  // from right to left), Esc; `add` while Shift is held.
  void Clicked(double x, double y, bool add);
  void Window_Dragged(double x0, double y0, double x1, double y1, bool crossing, bool add);
  void Selection_Cancelled();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const cadhost::Drawing* Shown_Drawing() const;
  void Invalidate();
  void Render_Cache();
  void Paint_Highlight(QPainter& painter);
  void Update_Highlight(QPointF device);
  void Left_Click(QPointF device);
  void Left_Release(QPointF device, bool add);
  void Paint_Window(QPainter& painter);

  cadhost::Application* app_ = nullptr;
  const cadhost::Document* shown_doc_ = nullptr;
  std::size_t shown_count_ = 0;
  ViewTransform view_;
  QPixmap cache_;  // the drawing as last painted: a highlight or the cursor repaints over it
  bool cache_valid_ = false;
  render::RenderCache scene_;  // text layouts and boxes kept while the view zooms and pans
  bool follow_extents_ = true;
  PickMode pick_mode_ = PickMode::None;
  std::string highlighted_;
  bool panning_ = false;
  QPointF last_pan_;
  const Selection* selection_ = nullptr;
  std::optional<QPointF> press_;  // where a left button went down outside a pick
  QPointF drag_to_;
  bool dragging_ = false;
};

}  // namespace vever::hostgui
