/*
 * Paints the active document's model space into a pixmap, draws highlights and the drag window
 * over it, and turns mouse and key input into signals. A changed view or drawing goes through
 * Invalidate, which marks the pixmap stale so that paintEvent renders it again; a new highlight or
 * a drag only asks for a repaint and reuses it. The pick mode decides what the left button does: a
 * pick answers on the press, while outside a pick the release decides between a click and a
 * window. follow_extents_ keeps the whole drawing in view until a zoom, a pan or Look_At clears
 * it.
 */
#include "hostgui/drawing_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "cadhost/automation/pick_source.h"
#include "hostgui/selection.h"

namespace vever::hostgui {

namespace {

constexpr int kHighlightColor = 4;  // cyan stands out on the dark view
constexpr double kDragStart = 4.0;  // pixels a press moves before it drags a window
const QColor kBackground(33, 40, 48);

// Shared by the cached drawing and the highlight, so both are drawn for the same dark background.
render::RenderOptions View_Options() {
  render::RenderOptions options;
  options.dark_background = true;
  return options;
}

}  // namespace

DrawingView::DrawingView(QWidget* parent) : QWidget(parent) {
  setObjectName("DrawingView");
  setFocusPolicy(Qt::StrongFocus);
  // Moves must arrive with no button held, for the cursor readout and for the highlight during an
  // entity pick.
  setMouseTracking(true);
  setMinimumSize(320, 240);
  // paintEvent covers the whole widget with an opaque pixmap, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawingView::Set_Application(cadhost::Application* app) {
  app_ = app;
  Drawing_Changed();
}

const cadhost::Drawing* DrawingView::Shown_Drawing() const {
  if (!app_ || !app_->Has_Active_Document()) return nullptr;
  return &app_->ActiveDocument().Data();
}

void DrawingView::Drawing_Changed() {
  const cadhost::Document* doc = app_ && app_->Has_Active_Document() ? &app_->ActiveDocument() : nullptr;
  const std::size_t count = doc ? doc->Data().model_space.size() : 0;
  // Another drawing, or the first entities of an empty one, are shown whole again.
  if (doc != shown_doc_ || (shown_count_ == 0 && count > 0)) follow_extents_ = true;
  // Kept only to be compared with the next active document; the view does not read through it.
  shown_doc_ = doc;
  shown_count_ = count;
  // Emptied before the zoom, because Zoom_To_Extents measures the drawing through this same cache.
  scene_.Reset();  // entities may have changed in place
  if (follow_extents_) {
    Zoom_To_Extents();
  } else {
    Invalidate();
  }
}

void DrawingView::Zoom_To_Extents() {
  follow_extents_ = true;
  const cadhost::Drawing* drawing = Shown_Drawing();
  view_.Zoom_To_Extents(drawing ? render::Drawing_Extents(*drawing, scene_) : render::Extents{}, size());
  Invalidate();
}

void DrawingView::Look_At(cadhost::Point center, double scale) {
  follow_extents_ = false;
  view_.Look_At(center, scale);
  Invalidate();
}

cadhost::Point DrawingView::To_Drawing(QPointF device) const { return view_.To_Drawing(device, size()); }

QPointF DrawingView::To_Device(cadhost::Point p) const {
  return view_.To_Device(size()).map(QPointF(p.x, p.y));
}

void DrawingView::Begin_Pick(PickMode mode) {
  pick_mode_ = mode;
  highlighted_.clear();
  setCursor(Qt::CrossCursor);
  // Esc reaches keyPressEvent only while the view has the keyboard focus.
  setFocus(Qt::OtherFocusReason);
  // An entity already under the resting cursor lights up at once instead of at the first mouse
  // move.
  if (mode == PickMode::Entity) Update_Highlight(mapFromGlobal(QCursor::pos()));
  update();
}

void DrawingView::End_Pick() {
  pick_mode_ = PickMode::None;
  highlighted_.clear();
  unsetCursor();
  update();
}

void DrawingView::Invalidate() {
  cache_valid_ = false;
  update();
}

void DrawingView::Render_Cache() {
  // The pixmap is sized in device pixels but painted in widget units: an 800 x 600 view at ratio 2
  // gets 1600 x 1200 pixels.
  const qreal ratio = devicePixelRatioF();
  cache_ = QPixmap(size() * ratio);
  cache_.setDevicePixelRatio(ratio);
  cache_.fill(kBackground);
  if (const cadhost::Drawing* drawing = Shown_Drawing()) {
    QPainter painter(&cache_);
    painter.setRenderHint(QPainter::Antialiasing);
    render::Render_Drawing(*drawing, painter, view_.To_Device(size()), View_Options(), scene_);
  }
  cache_valid_ = true;
}

void DrawingView::Set_Selection(const Selection* selection) {
  // The selection stays the caller's and is read at each paint, so after changing it the owner
  // only has to call update().
  selection_ = selection;
  update();
}

void DrawingView::Paint_Highlight(QPainter& painter) {
  const cadhost::Drawing* drawing = Shown_Drawing();
  const bool selected = selection_ && !selection_->Empty();
  if (!drawing || (highlighted_.empty() && !selected)) return;
  // Copies are recoloured, so the document keeps its own colours. An entity both selected and
  // under the cursor is copied once.
  cadhost::EntityList lit;
  for (const cadhost::Entity& entity : drawing->model_space) {
    if (cadhost::Props_Of(entity).handle != highlighted_ && !(selected && selection_->Contains(entity)))
      continue;
    lit.push_back(entity);
    cadhost::Props_Of(lit.back()).color = kHighlightColor;
  }
  render::RenderOptions options = View_Options();
  options.min_line_px = 3.0;
  render::Render_Entities(*drawing, lit, painter, view_.To_Device(size()), options);
}

// Left to right a solid window, right to left a dashed crossing window, as CAD programs draw them.
void DrawingView::Paint_Window(QPainter& painter) {
  if (!dragging_ || !press_) return;
  // The same comparison as in Left_Release, so the style drawn matches the window that will be
  // reported.
  const bool crossing = drag_to_.x() < press_->x();
  painter.setPen(QPen(crossing ? QColor(120, 220, 120) : QColor(120, 170, 255), 1,
                      crossing ? Qt::DashLine : Qt::SolidLine));
  painter.setBrush(crossing ? QColor(120, 220, 120, 40) : QColor(120, 170, 255, 40));
  painter.drawRect(QRectF(*press_, drag_to_).normalized());
}

void DrawingView::paintEvent(QPaintEvent*) {
  // Comparing sizes also catches a changed pixel ratio, as when the window moves to another screen
  // without being resized.
  if (!cache_valid_ || cache_.size() != size() * devicePixelRatioF()) Render_Cache();
  QPainter painter(this);
  painter.drawPixmap(0, 0, cache_);
  painter.setRenderHint(QPainter::Antialiasing);
  Paint_Highlight(painter);
  Paint_Window(painter);
}

void DrawingView::resizeEvent(QResizeEvent*) {
  // Until the user zooms or pans, the view keeps showing the whole drawing.
  if (follow_extents_) {
    Zoom_To_Extents();
  } else {
    Invalidate();
  }
}

void DrawingView::wheelEvent(QWheelEvent* event) {
  // A usual wheel notch reports 120 and zooms by 1.25, a notch back by 0.8; a finer wheel
  // reporting 60 gives half a step, about 1.118.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  follow_extents_ = false;
  view_.Zoom_About(event->position(), std::pow(1.25, steps), size());
  Invalidate();
  event->accept();
}

void DrawingView::mousePressEvent(QMouseEvent* event) {
  switch (event->button()) {
    case Qt::MiddleButton:
      panning_ = true;
      last_pan_ = event->position();
      setCursor(Qt::ClosedHandCursor);
      break;
    case Qt::RightButton:
      if (pick_mode_ != PickMode::None) emit Pick_Cancelled();
      break;
    case Qt::LeftButton:
      Left_Click(event->position());
      break;
    default:
      break;
  }
  event->accept();
}

void DrawingView::Left_Click(QPointF device) {
  const cadhost::Point p = To_Drawing(device);
  // A pick does not set press_, so the release that follows, when the pick may already be over, is
  // not taken for a click.
  if (pick_mode_ == PickMode::Point) {
    emit Point_Picked(p.x, p.y);
  } else if (pick_mode_ == PickMode::None) {
    press_ = device;
    dragging_ = false;
  } else if (pick_mode_ == PickMode::Entity) {
    // Looked up again at the press, since a wheel zoom may have moved the drawing under a resting
    // cursor.
    Update_Highlight(device);
    if (highlighted_.empty()) {
      emit Entity_Missed();
    } else {
      emit Entity_Picked(QString::fromStdString(highlighted_), p.x, p.y);
    }
  }
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
  if (panning_) {
    follow_extents_ = false;
    view_.Pan(event->position() - last_pan_);
    last_pan_ = event->position();
    Invalidate();
  } else if (pick_mode_ == PickMode::Entity) {
    Update_Highlight(event->position());
  } else if (press_ && (event->buttons() & Qt::LeftButton)) {
    drag_to_ = event->position();
    // The distance is the sum of both axes: 2 pixels right and 2 down reach 4 and start a drag.
    // Once set, the flag stays, so coming back to the start still gives a window and not a click.
    if ((drag_to_ - *press_).manhattanLength() >= kDragStart) dragging_ = true;
    if (dragging_) update();
  }
  // Worked out after the pan above, so the readout belongs to the view as it now stands.
  const cadhost::Point p = To_Drawing(event->position());
  emit Cursor_Moved(p.x, p.y);
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    Left_Release(event->position(), event->modifiers() & Qt::ShiftModifier);
  if (event->button() != Qt::MiddleButton || !panning_) return;
  panning_ = false;
  // A pan may happen in the middle of a pick, whose cross cursor then has to come back.
  if (pick_mode_ == PickMode::None) {
    unsetCursor();
  } else {
    setCursor(Qt::CrossCursor);
  }
}

void DrawingView::Left_Release(QPointF device, bool add) {
  // A release counts only when its press was remembered outside a pick and no pick is running now.
  if (!press_ || pick_mode_ != PickMode::None) return;
  const QPointF from = *press_;
  const bool dragged = dragging_;
  // Cleared before the signals go out, so a slot that repaints or starts a pick finds no drag
  // under way.
  press_.reset();
  dragging_ = false;
  const cadhost::Point p = To_Drawing(device);
  if (!dragged) {
    emit Clicked(p.x, p.y, add);
    return;
  }
  update();
  // The press is kept in pixels and converted only now, so the corners match the rectangle on
  // screen even if the wheel zoomed during the drag.
  const cadhost::Point start = To_Drawing(from);
  emit Window_Dragged(start.x, start.y, p.x, p.y, device.x() < from.x(), add);
}

void DrawingView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && pick_mode_ != PickMode::None) {
    emit Pick_Cancelled();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    emit Selection_Cancelled();
    return;
  }
  QWidget::keyPressEvent(event);
}

void DrawingView::Update_Highlight(QPointF device) {
  const cadhost::Drawing* drawing = Shown_Drawing();
  std::string handle;
  if (drawing) {
    const auto nearest =
        cadhost::Find_Nearest_Entity(*drawing, To_Drawing(device), kPickAperture / view_.Scale());
    if (nearest) handle = *nearest;
  }
  // Moves that stay on the same entity, or on empty ground, cost no repaint.
  if (handle == highlighted_) return;
  highlighted_ = std::move(handle);
  update();
}

}  // namespace vever::hostgui
