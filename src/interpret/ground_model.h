#pragma once
// The ground as the holes of a profile describe it: per hole its place, collar, depth and logged
// intervals, with the terrain and the profile's extent. Built from the loaded data set through
// the data readers; plain values, so the interpretation can be tested on models made by hand.
#include <optional>
#include <string>
#include <vector>

#include "base/finding.h"
#include "context/context.h"
#include "data/record_readers.h"
#include "interpret/ground_line.h"

namespace vever::interpret {

inline constexpr const char* kDepthBackwards = "depth-backwards";

// One logged file of a hole: its intervals top down (bottom depths in metres below the collar).
struct HoleLog {
  std::string file;
  std::vector<data::Interval> intervals;
};

struct LugeonTest {
  double from = 0;
  double to = 0;
  int lugeon_class = 1;  // 1 (q ≤ 0.1 Lu) to 5 (q > 100 Lu)
  int line = 0;
};

struct HoleModel {
  std::string name;
  double distance = 0;                // along the profile, metres
  double collar = 0;                  // elevation
  double depth = 0;                   // the deeper of the header's depth and the deepest logged bottom
  std::optional<HoleLog> litho;       // ".-c"
  std::optional<HoleLog> strata;      // ".-b"
  std::optional<HoleLog> weathering;  // ".-g"
  std::optional<std::vector<LugeonTest>> lugeon;  // ".-m"
  std::optional<double> water_depth;              // ".-l", the stable level
  double Bottom() const { return collar - depth; }
};

struct GroundModel {
  std::vector<HoleModel> holes;  // left to right
  Line terrain;                  // ".-d0", else the line through the collars
  double start = 0;
  double end = 0;
};

// Which log a correlation reads.
enum class LogKind { kLithology, kStrata };
const std::optional<HoleLog>& Log_Of(const HoleModel& hole, LogKind kind);

// The model of the loaded profile and data set (Read_Profile_File and Load_Borehole_Set have
// run). A file that cannot be read, or a depth that goes up again, is an Error finding naming the
// file and line; what the readers tolerate is passed on as they report it.
GroundModel Load_Ground_Model(context::Context& ctx, base::Findings& findings);

// The holes' collars, extended level to the profile's ends.
Line Collar_Line(const GroundModel& model);

}  // namespace vever::interpret
