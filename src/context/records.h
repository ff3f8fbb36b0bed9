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
  // 0 until a .PM names a direction: a profile without one gets no chainage labels.
  std::int16_t chainage_dir = 0;
  double bottom = 0;   // value of line 9, the elevation drawn at origin_y
  bool valid = false;  // the last read passed every check
};

using PmLines = std::array<std::string, 16>;

// Which point symbols the data use, with the label of each first occurrence.
struct HoleLegendItems {
  bool yzy_found = false;
  std::string yzy_label;
  bool rdy_found = false;
  std::string rdy_label;
  bool qya_found = false;
  std::string qya_label;
  bool qyb_found = false;
  std::string qyb_label;
  bool qyd_found = false;
  std::string qyd_label;
  bool qye_found = false;
  std::string qye_label;
  bool wl_found = false;
  std::string wl_elev;
  std::string wl_note;
  bool spt_found = false;
  std::string spt_blows;
  bool operator==(const HoleLegendItems&) const = default;
};

// The borehole data set: per-hole arrays (index = position in the hole list) and the code lists,
// each code list ending with one empty entry.
struct BoreholeSet {
  std::vector<std::string> hole_names;
  // Held as the general number form of their value ("123.4"); empty for a hole without .ZK.
  std::vector<std::string> hole_x;  // distance / h_scale, drawing units right of origin_x
  std::vector<std::string> hole_type;
  std::vector<std::string> hole_depth;
  std::vector<std::string> hole_top;
  std::vector<std::string> hole_cpt_info;

  std::vector<std::string> litho_codes;
  std::vector<std::string> b_codes;
  std::vector<std::string> weather_codes;
  std::vector<std::string> lugeon_classes;
  std::vector<std::string> lugeon_labels;

  int Hole_Count() const { return static_cast<int>(hole_names.size()); }
};

}  // namespace vever::context
