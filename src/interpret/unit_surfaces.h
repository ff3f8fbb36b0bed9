#pragma once
// The boundaries between the units of a log across the whole profile.
#include <vector>

#include "interpret/ground_model.h"
#include "interpret/unit_order.h"

namespace vever::interpret {

inline constexpr double kDefaultPinchFraction = 0.5;

// Boundary K (1 to units − 1) is the bottom of unit K, the line between it and unit K + 1, from
// the profile's start to its end with a point at every hole and every pinch-out. Between two holes
// each unit's thickness runs straight from one to the other; a unit one of them lacks thins to
// nothing at pinch_fraction of the way from the hole that has it (so a unit of one hole is a lens
// closing toward both neighbours). Beyond the end holes the units run level. Below a hole's
// bottom the boundaries it did not reach are taken from its neighbours, never above its bottom.
// Boundaries never cross and never rise above the terrain.
std::vector<Line> Build_Unit_Boundaries(const GroundModel& model, LogKind kind, const UnitOrder& order,
                                        double pinch_fraction);

}  // namespace vever::interpret
