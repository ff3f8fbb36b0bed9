#pragma once
// The limit lines the holes give directly: weathering limits, permeability limits and the water
// table, each a line of one point per hole that gives it.
#include <array>

#include "interpret/ground_model.h"

namespace vever::interpret {

inline constexpr const char* kUnknownZone = "unknown-zone";
inline constexpr int kWeatheringLimits = 5;  // f0 overburden .. f4 slightly weathered
inline constexpr std::array<int, 4> kLugeonLimits = {2, 3, 4, 5};

// The limit (0 to 4) whose line is the bottom of a zone of this weathering code: f overburden 0,
// 4 completely 1, 3 strongly 2, 5 and 2 moderately 3, 1 slightly 4; 5 for fresh rock (0), whose
// top is limit 4; -1 for a code that is none of these.
int Weathering_Limit(const std::string& code);

// Limit n at a hole is the bottom of its deepest zone of limit n (not above limit n − 1); a hole
// without such a zone has it at the limit above (the collar for the overburden). A hole that ends
// inside a zone gives no point for that zone's limit and those below. Lines run level from the
// first and last points to the profile's ends and stay under the terrain; a limit whose zone no
// hole has gives no line. Zones of unknown codes
// are Warning findings and are passed over.
std::array<Line, kWeatheringLimits> Build_Weathering_Limits(const GroundModel& model,
                                                            base::Findings& findings);

// The limit of Lugeon class k at a hole with water pressure tests: the bottom of its deepest test
// of class k or more, else the top of its first test; so a class's limit is never above the next
// one's. One point per hole with tests. Index k − 2 of the result.
std::array<Line, kLugeonLimits.size()> Build_Permeability_Limits(const GroundModel& model);

// Collar − stable level depth at each hole with a level.
Line Build_Water_Table(const GroundModel& model);

}  // namespace vever::interpret
