#pragma once
// The interpretation between the holes, drawn from the files beside the .PM file: stratum and
// lithology boundaries (.-bK, .-cK), the hatched lithology areas (.-cu) with the stratum codes
// (.-bu), the permeability limits (.-t2 ... .-t5) and the water table (.-w). The files are read
// afresh at every drawing, so an edited file shows at once; a missing file draws nothing.
#include <string>
#include <vector>

#include "context/context.h"

namespace vever::profile {

inline constexpr const char* kBoundaryBox = "chk_js(0)";      // 地层界线
inline constexpr const char* kFillBox = "chk_js(1)";          // 地层填充
inline constexpr const char* kPermeabilityBox = "chk_js(2)";  // 透水下限线
inline constexpr const char* kWaterTableBox = "chk_js(3)";    // 地下水位线

// Linetypes in revuruv.lin: inferred boundaries, the limit of Lugeon class k (2 to 5), the water table.
inline constexpr const char* kInferredLinetype = "Tcjx";
std::string Permeability_Linetype(int lugeon_class);
inline constexpr const char* kWaterTableLinetype = "Dxsw";
inline constexpr int kWaterTableColor = 5;

// What the checked boxes draw, in this order: areas and labels, boundaries, permeability limits,
// water table.
void Draw_Checked_Interpretation(context::Context& ctx);

// Each .-cK then each .-bK as polylines, solid where the holes at both ends reach the boundary and
// in Tcjx where one does not; stratum boundaries 0.25 wide, lithology boundaries thin.
void Draw_Boundary_Lines(context::Context& ctx);
// Each unit of .-cu hatched with its code's pattern between the boundary above (the terrain line
// .-d0 for the first) and its own (the profile's bottom for the last), inside the profile and
// clear of the columns; each unit of .-bu labelled with its code where its area is highest.
void Draw_Unit_Areas(context::Context& ctx);
void Draw_Permeability_Limits(context::Context& ctx);
void Draw_Water_Table(context::Context& ctx);

// The areas are drawn (their box is checked and the unit list and terrain line exist): the
// columns' edge bands would only cover them.
bool Unit_Areas_Drawn(const context::Context& ctx);

// The line kinds the checked boxes draw from existing files, for the legend.
struct InterpretationUse {
  bool inferred_boundaries = false;
  bool lithology_boundaries = false;
  std::vector<int> permeability_classes;
  bool water_table = false;
};
InterpretationUse Interpretation_In_Use(context::Context& ctx);

}  // namespace vever::profile
