#pragma once
// An SVG paint device that writes every element to its output as it is painted. Qt's SVG
// generator keeps the whole document in strings until the painter ends, which for a large profile
// is gigabytes; here the memory stays that of one element.
#include <QPaintDevice>
#include <QRectF>
#include <QSize>
#include <QString>
#include <memory>

class QIODevice;

namespace vever::render {

class SvgStreamEngine;

struct SvgPage {
  QSize size;       // in SVG user units
  QRectF view_box;  // the user space shown
  int resolution;   // user units per inch: sets the page's width and height in millimetres
  QString title;
};

// Paint on it with a QPainter; what it writes goes to `out`, which must be open for writing. The
// document is complete once the painter has ended. Pens, solid brushes, transforms, clips and
// opacity are kept; another brush style is written as its colour.
class SvgStream : public QPaintDevice {
 public:
  SvgStream(QIODevice& out, SvgPage page);
  ~SvgStream() override;
  SvgStream(const SvgStream&) = delete;
  SvgStream& operator=(const SvgStream&) = delete;

  QPaintEngine* paintEngine() const override;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  SvgPage page_;
  std::unique_ptr<SvgStreamEngine> engine_;
};

}  // namespace vever::render
