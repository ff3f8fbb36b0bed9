#pragma once
// PNG files of our rendered pages, written with libpng directly. Qt's PNG handler leaves the row
// filter to libpng's adaptive choice, which tries all five filters on every row and costs more
// than the rest of the export; a page of lines on white compresses as well with one fixed filter.
#include <QIODevice>
#include <QImage>

namespace vever::render {

// How the rows are encoded: a row filter (PNG_FILTER_* bits of libpng, one bit for a fixed filter)
// and the zlib level.
struct PngEncoding {
  int filters;
  int zlib_level;
};

// The encoding Export_Png uses.
PngEncoding Default_Png_Encoding();

// Writes `image` (any format; opaque formats as RGB, others as RGBA) to `out` as one PNG with its
// resolution; false when the device refuses a write or the image is empty.
bool Write_Png(const QImage& image, QIODevice& out, PngEncoding encoding = Default_Png_Encoding());

}  // namespace vever::render
