#pragma once
// Terrain and weathering lines drawn from the point files beside the .PM file, and the table of
// weathering codes the borehole weathering boundaries share.
#include <string>
#include <string_view>

#include "context/context.h"

namespace vever::profile {

enum LineKind { kTerrainLine = 0, kWeatheringLine = 1 };

// pm_base.-d0 ... pm_base.-d9; line 0 is drawn 0.3 wide.
void Draw_Terrain_Lines(context::Context& ctx);
// pm_base.-f0 ... pm_base.-f4, each with its own linetype.
void Draw_Weathering_Lines(context::Context& ctx);
// One line from one point file; n chooses colour (and linetype for weathering lines).
void Draw_Profile_Line(context::Context& ctx, double x, double y, const std::string& path, int n, int kind);

// Linetype of weathering line n (0 to 4) in revuruv.lin.
const char* Weathering_Linetype(int n);

struct WeatheringMark {
  std::string label;
  int color = 9;
  bool operator==(const WeatheringMark&) const = default;
};

// Label and colour of a weathering code; the code is turned to lower case in place.
WeatheringMark Map_Weathering_Code(std::string& code);
WeatheringMark Map_Weathering_Code(std::string_view code);

}  // namespace vever::profile
