/*
 * Maps between drawing units and pixels from two values, a centre and a scale. The viewport size
 * is passed to each call that needs it and not stored, so resizing the window keeps the centre in
 * the middle. The changing methods keep the scale positive, which the divisions rely on.
 */
#include "hostgui/view_transform.h"

#include <algorithm>
#include <cmath>

namespace vever::hostgui {

namespace {

constexpr double kMinScale = 1e-9;
constexpr double kMaxScale = 1e9;
constexpr double kMargin = 0.05;  // of the viewport on every side

}  // namespace

// With scale 2, centre (10, 5) and a 100 x 80 viewport the offsets are 30 and 50, so the centre
// lands on pixel (50, 40), the middle.
QTransform ViewTransform::To_Device(QSizeF viewport) const {
  // device = (p - centre) * scale, flipped in y, about the middle of the viewport
  return QTransform(scale_, 0, 0, -scale_, viewport.width() / 2 - center_.x * scale_,
                    viewport.height() / 2 + center_.y * scale_);
}

cadhost::Point ViewTransform::To_Drawing(QPointF device, QSizeF viewport) const {
  return {center_.x + (device.x() - viewport.width() / 2) / scale_,
          center_.y - (device.y() - viewport.height() / 2) / scale_};
}

void ViewTransform::Zoom_To_Extents(const render::Extents& extents, QSizeF viewport) {
  if (!extents.valid) {
    center_ = {0, 0};
    scale_ = 1.0;
    return;
  }
  center_ = {(extents.min_x + extents.max_x) / 2, (extents.min_y + extents.max_y) / 2};
  const double width = extents.max_x - extents.min_x;
  const double height = extents.max_y - extents.min_y;
  // A width of 1000 pixels leaves 900 for the drawing. The floor of one pixel keeps the scale
  // positive for an empty viewport.
  const double usable_w = std::max(1.0, viewport.width() * (1 - 2 * kMargin));
  const double usable_h = std::max(1.0, viewport.height() * (1 - 2 * kMargin));
  // The tighter direction wins: 200 x 100 units in 1000 x 800 pixels give 4.5 and 7.2, so 4.5. A
  // direction without size gives infinity and leaves the choice to the other; when both do, the
  // scale becomes 1.
  double scale = std::min(width > 0 ? usable_w / width : INFINITY, height > 0 ? usable_h / height : INFINITY);
  if (!std::isfinite(scale)) scale = 1.0;
  scale_ = std::clamp(scale, kMinScale, kMaxScale);
}

void ViewTransform::Zoom_About(QPointF device, double factor, QSizeF viewport) {
  // Written as a negation so that NaN is refused too.
  if (!(factor > 0) || !std::isfinite(factor)) return;
  const cadhost::Point fixed = To_Drawing(device, viewport);
  // The shift below is worked out from the clamped scale, so the point stays put at the limits as
  // well.
  scale_ = std::clamp(scale_ * factor, kMinScale, kMaxScale);
  // Move the centre so the fixed point maps to the same pixel again.
  const cadhost::Point moved = To_Drawing(device, viewport);
  center_.x += fixed.x - moved.x;
  center_.y += fixed.y - moved.y;
}

// Dragging 10 pixels right at scale 2 moves the centre 5 units left, so the drawing follows the
// cursor; y has the other sign because it is flipped.
void ViewTransform::Pan(QPointF device_delta) {
  center_.x -= device_delta.x() / scale_;
  center_.y += device_delta.y() / scale_;
}

void ViewTransform::Look_At(cadhost::Point center, double scale) {
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(scale) || scale <= 0) return;
  center_ = center;
  scale_ = scale;
}

}  // namespace vever::hostgui
