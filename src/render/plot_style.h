#pragma once
// Plot styles: how the colours of a drawing go onto white paper.
#include <QColor>
#include <optional>
#include <string_view>

#include "cadhost/model/drawing.h"

namespace vever::render {

enum class PlotStyle {
  AsDrawn,     // the colours as the drawing has them
  Monochrome,  // every line, hatch and text black; areas (colour fills) light grey
  Print,       // colours too light for white paper darkened; areas as drawn
};

// "as-drawn", "monochrome" or "print"; none for anything else.
std::optional<PlotStyle> Parse_Plot_Style(std::string_view name);
std::string_view Plot_Style_Name(PlotStyle style);

// The grey of an area in monochrome: light enough for black hatches and texts to read over it.
inline constexpr QRgb kMonochromeFill = 0xffd9d9d9;
// The most a line or text may weigh on white paper in "print", as relative luminance: at most
// 0.3 keeps a contrast of 3:1 with white, the least that thin lines still read at.
inline constexpr double kPrintMaxLuminance = 0.3;

// Relative luminance (sRGB, 0 black to 1 white).
double Relative_Luminance(const QColor& color);

// An area rather than a line: a solid hatch, or a polyline whose every segment has one constant
// width of at least 2 units (the colour bands; frame borders and arrowheads are narrower or
// tapered).
bool Is_Area_Fill(const cadhost::Entity& entity);

// The colour `drawn` is plotted in. In "print" a colour heavier than kPrintMaxLuminance is scaled
// down in linear light to it, keeping its hue (ACI 2 yellow becomes olive); areas keep theirs.
QColor Plot_Color(const QColor& drawn, PlotStyle style, bool area);

}  // namespace vever::render
