#pragma once
// Checks and conversions shared by the automation objects; each failure is a Cad_Error.
#include <string>

#include "cadhost/automation/automation.h"

namespace vever::cadhost {

void Require_Finite(double value, const char* what);
void Require_Positive(double value, const char* what);
void Require_Not_Negative(double value, const char* what);
void Require_Point(Point p, const char* what);

// The table spelling of a loaded linetype; fails when it is not loaded.
std::string Loaded_Linetype(const Drawing& drawing, const std::string& name);

// The loop of a closed polyline (closed by its flag or by ending where it starts).
HatchLoop Loop_Of(const Entity& boundary);

// Scales and turns the hatch's pattern lines from its current scale and angle to new ones; the
// pattern file is not needed because the lines are kept in drawing coordinates.
void Restate_Pattern_Lines(Hatch& hatch, double new_scale, double new_angle);

}  // namespace vever::cadhost
