#pragma once
// The borehole data set: hole list, hole headers, code lists and legend items.
#include <optional>
#include <string>
#include <string_view>

#include "context/context.h"
#include "data/code_lists.h"
#include "data/legend_items.h"

namespace vever::data {

inline constexpr const char* kHoleHeaderError = "钻孔总体参数存在错误";

// Reads the hole list, every hole header, the code lists and the legend items. False (without a
// message, touching nothing) when the hole list holds no whole record, and false after the header
// message when a header is faulty.
bool Load_Borehole_Set(context::Context& ctx);

// floor(lines / lines_per_record); 0 when the file does not exist.
int Count_Records(const std::string& path, int lines_per_record);

// Fills hole_names and hole_x (distance / h_scale, or metres when h_scale is 0) for holes 0 to
// last_index from the hole list.
void Read_Hole_List(context::Context& ctx, const std::string& path, int last_index);

// Fills hole_type, hole_depth, hole_top and hole_cpt_info from the .ZK files; shows the header
// message once and returns false when any header could not be read as a whole.
bool Read_Hole_Headers(context::Context& ctx);

// zk_dir + "/" + hole name + extension, matched ignoring letter case.
std::string Hole_File(const context::Context& ctx, int hole, std::string_view extension);
std::string Hole_File(const context::Context& ctx, std::string_view hole_name, std::string_view extension);
// The same path when that file exists, else nullopt (the hole has no such data).
std::optional<std::string> Find_Hole_File(const context::Context& ctx, int hole,
                                          std::string_view extension);
std::optional<std::string> Find_Hole_File(const context::Context& ctx, std::string_view hole_name,
                                          std::string_view extension);

}  // namespace vever::data
