#pragma once
// The checks of one borehole's files: the header, the layer and zone files, the test records,
// the water level, the core runs and the cone penetration curves.
#include <string>

#include "check/check_run.h"
#include "check/profile_checks.h"

namespace vever::check {

// The extensions of the per-hole files, ".-j1" before ".-j" so the longer one is matched first.
inline constexpr const char* kHoleExtensions[] = {".ZK", ".-c", ".-b", ".-g", ".-m",  ".-n", ".-q",
                                                  ".-o", ".-l", ".-e", ".-f", ".-j1", ".-j"};

void Check_Hole(CheckRun& run, const std::string& zk_dir, const ListedHole& hole, const ProfileFrame& frame);

}  // namespace vever::check
