#pragma once
// Readers of the CAD program's support files (.lin linetypes, .pat hatch patterns) and the
// lookups of the support path.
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
  std::string description;         // the text after the first comma of the header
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

// First existing file of that name (ignoring case) in the folders, in order; in each folder the
// name is tried in the folder itself, then in its pat/ and lin/ sub-folders.
std::optional<std::string> Find_Support_File(const std::vector<std::string>& folders,
                                             std::string_view file_name);

// The file a block path names: the path itself when it holds DXF, else the same name with the
// extension ".dxf" in any letter case. nullopt when neither is readable DXF.
std::optional<std::string> Resolve_Block_File(std::string_view path);

// The block name of a block file: its base name without folder and extension.
std::string Block_Name_Of(std::string_view path);

// The decoded text of a support file (GBK or UTF-8); nullopt when it cannot be read.
std::optional<std::string> Read_Support_Text(const std::string& path);

}  // namespace vever::cadhost
