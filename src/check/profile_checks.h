#pragma once
// The checks of the profile's own files: the .PM parameters, the point files and the sibling
// record files, and the hole list.
#include <optional>
#include <string>
#include <vector>

#include "check/check_run.h"
#include "data/point_file.h"

namespace vever::check {

// What the hole checks need from the profile files.
struct ProfileFrame {
  bool found = false;  // the .PM file exists
  std::optional<double> length;
  std::optional<double> horizontal_scale;  // the 1:N of the horizontal axis
  std::string pm_name;                     // the .PM as named in the findings
  std::optional<double> top;
  std::optional<double> bottom;
  std::vector<data::ProfilePoint> terrain;  // terrain line 0
  std::string terrain_name;
};

struct ListedHole {
  std::string name;
  double distance = 0;
  std::string list_name;  // the hole list as named in the findings
  int line = 0;           // the line of the hole's name in it
};

ProfileFrame Check_Profile(CheckRun& run, const std::string& pm_base);
std::vector<ListedHole> Check_Hole_List(CheckRun& run, const std::string& pm_base, const ProfileFrame& frame);

// A profile drawn far longer than its data reaches, or longer on paper than any sheet: a length
// or a scale mistyped by a digit draws a ruler of hundreds of thousands of ticks.
void Check_Profile_Extent(CheckRun& run, const ProfileFrame& frame, const std::vector<ListedHole>& holes);

// The elevation of the line at the distance (linear between its points); nullopt outside it.
std::optional<double> Elevation_At(const std::vector<data::ProfilePoint>& line, double distance);

}  // namespace vever::check
