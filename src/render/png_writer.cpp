#include "render/png_writer.h"

#include <png.h>

#include <vector>

namespace vever::render {
namespace {

void Write_To_Device(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<QIODevice*>(png_get_io_ptr(png));
  if (out->write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
      static_cast<qint64>(size)) {
    png_error(png, "write failed");
  }
}

void Flush_Nothing(png_structp) {}

void Ignore_Warning(png_structp, png_const_charp) {}

// The libpng part, apart so that nothing with a destructor lives across its setjmp.
bool Encode(const QImage& image, QIODevice& out, PngEncoding encoding, std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Ignore_Warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, Write_To_Device, Flush_Nothing);
  png_set_compression_level(png, encoding.zlib_level);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, encoding.filters);
  const bool alpha = image.hasAlphaChannel();
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()),
               8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
    png_set_pHYs(png, info, static_cast<png_uint_32>(image.dotsPerMeterX()),
                 static_cast<png_uint_32>(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  // Qt's 32-bit pixels are 0xAARRGGBB words: B G R A in memory on this byte order.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  png_set_bgr(png);
  if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
  if (alpha)
    png_set_swap_alpha(png);
  else
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

PngEncoding Default_Png_Encoding() {
  // Up at zlib level 1: a page of lines on white repeats from row to row. On the 500-hole page this
  // encodes in 60 % of the adaptive filter's time for a file 1 % larger; zlib's run-length
  // strategy and the other fixed filters give larger files for no gain in time.
  return {PNG_FILTER_UP, 1};
}

bool Write_Png(const QImage& image, QIODevice& out, PngEncoding encoding) {
  if (image.isNull()) return false;
  // Our pages are RGB32 and go as they are; anything else is made into 32-bit words first.
  const QImage bytes =
      image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  std::vector<png_bytep> rows(static_cast<std::size_t>(bytes.height()));
  for (int y = 0; y < bytes.height(); ++y)
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(bytes.constScanLine(y));
  return Encode(bytes, out, encoding, rows);
}

}  // namespace vever::render
