#pragma once
// How the drawing window maps drawing units to pixels: a centre and a scale, y up in the drawing
// and down on the screen.
#include <QPointF>
#include <QSizeF>
#include <QTransform>

#include "cadhost/model/drawing.h"
#include "render/render.h"

namespace vever::hostgui {

class ViewTransform {
 public:
  QTransform To_Device(QSizeF viewport) const;
  cadhost::Point To_Drawing(QPointF device, QSizeF viewport) const;

  // Shows the extents with a small margin; empty or degenerate extents centre on them at a scale
  // that keeps the scale finite.
  void Zoom_To_Extents(const render::Extents& extents, QSizeF viewport);
  // Scales by `factor` keeping the drawing point under `device` where it is.
  void Zoom_About(QPointF device, double factor, QSizeF viewport);
  void Pan(QPointF device_delta);
  // A view seen before: its centre and scale; a scale that is not finite and positive is ignored.
  void Look_At(cadhost::Point center, double scale);

  double Scale() const { return scale_; }  // pixels per drawing unit
  cadhost::Point Center() const { return center_; }

 private:
  cadhost::Point center_;
  double scale_ = 1.0;
};

}  // namespace vever::hostgui
