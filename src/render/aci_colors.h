#pragma once
// The 256 colours of the AutoCAD Colour Index as the CAD programs show them.
#include <QColor>

namespace vever::render {

// RGB of an index 1..255; 7 is white here (see Display_Color). 0 and out-of-range give 7's colour.
QColor Aci_Rgb(int index);

// The colour an index is shown in: 7 is black on a white page and white on a dark view.
QColor Display_Color(int index, bool dark_background);

}  // namespace vever::render
