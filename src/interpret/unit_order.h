#pragma once
// The units of a log across the holes and their order top down. A unit is a code in its order
// of occurrence within a hole: sand / clay / sand is two sand units. The same unit in different
// holes is the same occurrence of the same code.
#include <string>
#include <vector>

#include "base/finding.h"
#include "interpret/ground_model.h"

namespace vever::interpret {

inline constexpr const char* kOrderContradiction = "order-contradiction";
inline constexpr const char* kCodeNotListed = "code-not-listed";

struct UnitOrder {
  std::vector<std::string> units;  // codes, top first
  // Per hole of the model, per interval of its log: the index of its unit; empty for a hole
  // without the log.
  std::vector<std::vector<int>> interval_units;
  base::Findings findings;  // contradictions or unlisted codes, as Errors
};

// The order from all holes together: a unit above another in any hole comes before it; units
// not so related keep the order of first appearance, left to right and top down. When the holes
// contradict each other the finding names each hole, line and depth of the cycle.
// list_file names the unit list the message asks for.
UnitOrder Infer_Unit_Order(const GroundModel& model, LogKind kind, const std::string& list_file);

// The order of a list (one code a line, top first): each hole's intervals are matched down the
// list to the next unit with their code. A code the list lacks below the unit above it is a
// finding naming the hole, its file and line.
UnitOrder Apply_Unit_List(const GroundModel& model, LogKind kind, const std::vector<std::string>& list,
                          const std::string& list_file);

}  // namespace vever::interpret
