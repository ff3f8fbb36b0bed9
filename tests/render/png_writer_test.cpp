// Our PNG writer: what a reader decodes is the image written, whatever its format and filter.
#include "render/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <QBuffer>
#include <QPainter>

namespace vever::render {
namespace {

// Lines, a gradient and half-transparent pixels: every byte of every channel varies somewhere.
QImage Pattern(QImage::Format format, int width, int height) {
  // The pattern is painted in ARGB32 and converted last, because setPixel on an indexed image
  // takes a palette index, not a colour. The masks wrap the channels: at x = 37, 37 * 7 = 259
  // becomes 3.
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.setPixel(x, y, qRgba((x * 7) & 255, (y * 13) & 255, (x * y) & 255, (x + y) % 3 ? 255 : 128));
    }
  }
  // The temporary painter is destroyed at the end of this statement, so painting has finished
  // before the image is converted.
  QPainter(&image).drawLine(0, 0, width - 1, height - 1);
  return image.convertToFormat(format);
}

QImage Written_And_Read(const QImage& image, PngEncoding encoding) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(Write_Png(image, buffer, encoding));
  // Decoding goes through Qt's reader, not code of our own, so an error in the writer cannot
  // cancel itself out.
  return QImage::fromData(buffer.data(), "PNG");
}

TEST(PngWriter, DecodesToTheSamePixels) {
  // The odd sizes matter: five RGB888 pixels take 15 bytes, but QImage pads the row to 16, and the
  // padding must not reach the file.
  const struct {
    QImage::Format format;
    int width, height;
  } cases[] = {{QImage::Format_RGB32, 61, 17},   {QImage::Format_ARGB32, 33, 9},
               {QImage::Format_RGB888, 5, 40},   {QImage::Format_ARGB32_Premultiplied, 12, 12},
               {QImage::Format_Indexed8, 20, 3}, {QImage::Format_RGB32, 1, 1}};
  for (const auto& c : cases) {
    const QImage image = Pattern(c.format, c.width, c.height);
    for (const int filters : {PNG_FILTER_NONE, PNG_FILTER_UP, PNG_FILTER_PAETH, PNG_ALL_FILTERS}) {
      const QImage read = Written_And_Read(image, {filters, 1});
      // The reader picks its own pixel format, so both images are brought to a common one before
      // comparing.
      const QImage::Format compared = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
      EXPECT_EQ(read.convertToFormat(compared), image.convertToFormat(compared))
          << "format " << c.format << ", filters " << filters;
      EXPECT_EQ(read.hasAlphaChannel(), image.hasAlphaChannel()) << "format " << c.format;
    }
  }
}

TEST(PngWriter, KeepsTheResolution) {
  QImage image = Pattern(QImage::Format_RGB32, 4, 4);
  // 150 / 0.0254 is 5905.5, rounded up because PNG stores whole pixels per metre.
  image.setDotsPerMeterX(5906);  // 150 dpi
  image.setDotsPerMeterY(5906);
  const QImage read = Written_And_Read(image, Default_Png_Encoding());
  EXPECT_EQ(read.dotsPerMeterX(), 5906);
  EXPECT_EQ(read.dotsPerMeterY(), 5906);
}

TEST(PngWriter, RefusedWriteOrNoImageFails) {
  QBuffer closed;  // never opened: every write is refused
  EXPECT_FALSE(Write_Png(Pattern(QImage::Format_RGB32, 8, 8), closed));
  QBuffer open;
  open.open(QIODevice::WriteOnly);
  EXPECT_FALSE(Write_Png(QImage(), open));
  // A null image must fail before the signature is written, leaving the device untouched.
  EXPECT_TRUE(open.data().isEmpty());
}

}  // namespace
}  // namespace vever::render
