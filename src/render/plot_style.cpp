/*
 * Colours are adapted to white paper by plot style. Is_Area_Fill tells areas from lines, the
 * distinction Plot_Color takes as `area`: monochrome replaces the drawn colour, print darkens
 * light lines in linear light, and as-drawn changes nothing.
 */
#include "render/plot_style.h"

#include <algorithm>
#include <cmath>

namespace vever::render {

namespace {

double To_Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The inverse of To_Linear; the clamp keeps rounding from leaving the 0 to 1 range of a colour
// channel.
double To_Srgb(double linear) {
  const double value = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return std::clamp(value, 0.0, 1.0);
}

// Needs at least one vertex, since size() - 1 would wrap on an empty open list; Is_Area_Fill
// checks for two first. Segments may differ in width from one another.
bool Has_Band_Width(const cadhost::VertexList& vertices, bool closed) {
  const std::size_t segments = closed ? vertices.size() : vertices.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const cadhost::Vertex v = vertices[i];
    if (v.start_width != v.end_width || v.start_width < 2) return false;
  }
  return true;
}

}  // namespace

std::optional<PlotStyle> Parse_Plot_Style(std::string_view name) {
  // Matches against Plot_Style_Name, exactly and with case, so a new style has to be added to this
  // list and to that switch.
  for (PlotStyle style : {PlotStyle::AsDrawn, PlotStyle::Monochrome, PlotStyle::Print}) {
    if (name == Plot_Style_Name(style)) return style;
  }
  return std::nullopt;
}

std::string_view Plot_Style_Name(PlotStyle style) {
  switch (style) {
    case PlotStyle::Monochrome:
      return "monochrome";
    case PlotStyle::Print:
      return "print";
    default:
      return "as-drawn";
  }
}

double Relative_Luminance(const QColor& color) {
  return 0.2126 * To_Linear(color.redF()) + 0.7152 * To_Linear(color.greenF()) +
         0.0722 * To_Linear(color.blueF());
}

bool Is_Area_Fill(const cadhost::Entity& entity) {
  if (const auto* hatch = std::get_if<cadhost::Hatch>(&entity)) return hatch->solid;
  if (const auto* line = std::get_if<cadhost::LwPolyline>(&entity)) {
    return line->vertices.size() >= 2 && Has_Band_Width(line->vertices, line->closed);
  }
  return false;
}

QColor Plot_Color(const QColor& drawn, PlotStyle style, bool area) {
  switch (style) {
    case PlotStyle::Monochrome:
      return area ? QColor::fromRgb(kMonochromeFill) : QColor(Qt::black);
    case PlotStyle::Print: {
      const double luminance = Relative_Luminance(drawn);
      if (area || luminance <= kPrintMaxLuminance) return drawn;
      // Luminance is linear in these channels, so one factor brings it to the limit and keeps
      // their ratios. Yellow (1, 1, 0) has 0.9278, giving k = 0.323 and sRGB channels of about
      // 0.60.
      const double k = kPrintMaxLuminance / luminance;
      return QColor::fromRgbF(To_Srgb(To_Linear(drawn.redF()) * k), To_Srgb(To_Linear(drawn.greenF()) * k),
                              To_Srgb(To_Linear(drawn.blueF()) * k));
    }
    default:
      return drawn;
  }
}

}  // namespace vever::render
