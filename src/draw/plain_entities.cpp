/*
 * Adds polylines and texts to the session's model space. Points pass through one finite-number
 * check before they are used, and the polyline and centred text then fetch model space through an
 * accessor that throws when no drawing is open. Labels take another way: after the same check they
 * go to the session's styled-text helper.
 */
#include "draw/plain_entities.h"

#include <cmath>
#include <stdexcept>

#include "cadhost/session.h"

namespace vever::draw {

double Finite_Coordinate(double value) {
  if (!std::isfinite(value)) throw std::runtime_error("the profile has no valid scale");
  return value;
}

cadhost::ModelSpaceObject& Model_Space(context::Context& ctx) {
  if (!ctx.session.model_space) throw cadhost::Cad_Error("no drawing is open");
  return ctx.session.model_space;
}

cadhost::PolylineObject Add_Polyline_Or_Throw(context::Context& ctx, const std::vector<double>& xy) {
  // Every value is checked before the polyline is created, so {0, 0, NaN, 5} throws without adding
  // anything.
  for (double v : xy) Finite_Coordinate(v);
  return Model_Space(ctx).AddLightWeightPolyline(xy);
}

cadhost::TextObject Add_Centred_Text(context::Context& ctx, cadhost::Point point, const std::string& text,
                                     double height) {
  Finite_Coordinate(point.x);
  Finite_Coordinate(point.y);
  cadhost::TextObject item = Model_Space(ctx).AddText(text, point, height);
  item.HorizontalAlignment(1);
  item.TextAlignmentPoint(point);
  return item;
}

void Add_Label(context::Context& ctx, cadhost::Point point, const std::string& text, double height,
               double width_factor) {
  Finite_Coordinate(point.x);
  Finite_Coordinate(point.y);
  cadhost::Add_Styled_Text(ctx.session, point, text, height, width_factor, "FST");
}

}  // namespace vever::draw
