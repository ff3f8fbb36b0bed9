#pragma once
// The shared records that the readers fill and the drawing routines use.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vever::context {

// Drawing state derived from the .PM file.
struct ProfileState {
  double origin_x = 0;
  double origin_y = 0;
  double h_scale = 0;
  double v_scale = 0;
  double plot_length = 0;
  double plot_height = 0;
  std::int32_t chainage_start = 0;
  std::int16_t chainage_dir = 1;
  double bottom = 0;               // value of line 9, the elevation drawn at origin_y
  bool valid = false;              // the last read passed every check
};

using PmLines = std::array<std::string, 16>;

// One legend entry kind found in the data (filled by the legend-item scan).
struct HoleLegendItems {
  bool sample_kinds_found = false;
  std::vector<std::string> sample_kinds;
  bool yzy_found = false;
  bool rdy_found = false;
  bool spt_found = false;
  bool water_found = false;
  bool lugeon_found = false;
  bool permeability_found = false;
  bool cpt_found = false;
};

// The borehole data set: per-hole arrays (index = position in the hole list) and the code lists,
// each list ending with one empty entry.
struct BoreholeSet {
  std::vector<std::string> hole_names;
  std::vector<double> hole_x;
  std::vector<std::string> hole_type;
  std::vector<double> hole_depth;
  std::vector<double> hole_top;
  std::vector<std::string> hole_cpt_info;

  std::vector<std::string> litho_codes;
  std::vector<std::string> b_codes;
  std::vector<std::string> weather_codes;
  std::vector<std::string> lugeon_classes;
  std::vector<std::string> lugeon_labels;

  int Hole_Count() const { return static_cast<int>(hole_names.size()); }
};

}  // namespace vever::context
