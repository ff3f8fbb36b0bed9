#pragma once
// Readers of the CAD program's support files: .lin linetypes and .pat hatch patterns.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cadhost/model/drawing.h"
#include "cadhost/model/file_issue.h"

namespace vever::cadhost {

struct LinetypeFile {
  std::vector<Linetype> linetypes;
  std::vector<FileIssue> issues;
};
LinetypeFile Parse_Lin(std::string_view text);

// One line of a .pat definition as written: angle in degrees, origin, delta-x (along the line),
// delta-y (perpendicular), dashes.
struct PatDescriptor {
  double angle_deg = 0;
  Point origin;
  double delta_x = 0;
  double delta_y = 0;
  std::vector<double> dashes;
  bool operator==(const PatDescriptor&) const = default;
};
struct HatchPattern {
  std::string name;
  std::string description;  // the text after the first comma of the header
  std::vector<PatDescriptor> lines;
  bool operator==(const HatchPattern&) const = default;
};
struct PatternFile {
  std::vector<HatchPattern> patterns;
  std::vector<FileIssue> issues;
};
PatternFile Parse_Pat(std::string_view text);

// The pattern's lines in drawing coordinates for a hatch of this scale and angle (radians).
std::vector<PatternLine> Scale_Pattern(const HatchPattern& pattern, double scale, double angle);

}  // namespace vever::cadhost
