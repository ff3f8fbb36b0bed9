#pragma once
// Entities added in one go, for steps that the caller runs guarded itself: these throw on any
// failure. Every coordinate is checked first, so no infinity or NaN of a profile without a usable
// scale reaches the drawing: the step that needs it fails instead.
#include <string>
#include <vector>

#include "cadhost/automation/automation.h"
#include "context/context.h"

namespace vever::draw {

// Throws when the value is not a finite number.
double Finite_Coordinate(double value);

// The session's model space; throws when no drawing is open.
cadhost::ModelSpaceObject& Model_Space(context::Context& ctx);

// A lightweight polyline through flat x, y pairs in model space.
cadhost::PolylineObject Add_Polyline_Or_Throw(context::Context& ctx, const std::vector<double>& xy);

// A text centred on its point (HorizontalAlignment 1, TextAlignmentPoint the point).
cadhost::TextObject Add_Centred_Text(context::Context& ctx, cadhost::Point point, const std::string& text,
                                     double height);

// Add_Styled_Text in style FST, with the point checked first (which throws; the text itself is
// guarded).
void Add_Label(context::Context& ctx, cadhost::Point point, const std::string& text, double height,
               double width_factor);

}  // namespace vever::draw
