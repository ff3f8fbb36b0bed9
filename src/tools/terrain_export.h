#pragma once
// Writes a terrain line corrected in the drawing back into the profile data set: the vertices of
// one picked polyline as "distance,elevation" lines beside the profile's .PM file.
#include <optional>
#include <string>
#include <vector>

#include "cadhost/automation/automation.h"
#include "context/context.h"

namespace vever::tools {

inline constexpr const char* kTerrainPickPrompt = "请选择一条直线:'";
inline constexpr const char* kTerrainPickAgainPrompt = "请重新选择一条直线:'";
inline constexpr const char* kTerrainSelectionSet = "Myss";

inline constexpr const char* kExportNameInvalid = "扩展名中不能有路径分隔符，地形线坐标未导出";
inline constexpr const char* kExportWriteFailed = "地形线坐标文件无法写入，原文件未改动：";

// Command13 "导出地形线坐标".
void Click_Command13(context::Context& ctx);

// The smallest n from 0 upward for which pm_base + ".-d" + n does not exist (any letter case).
int Free_Terrain_Number(const std::string& pm_base);

// One line of the point file for the vertex (x, y): distance and elevation in the general number
// form, each scaled difference rounded to 15 significant digits before the bottom is added.
std::string Terrain_Point_Line(const context::ProfileState& profile, double bottom, double x, double y);

// The lines of a lightweight or old-style 2D polyline; nothing for any other entity.
std::vector<std::string> Terrain_Point_Lines(const context::Context& ctx,
                                             const cadhost::EntityObject& entity);

}  // namespace vever::tools
