#pragma once
// The borehole data set: hole list, hole headers, code lists and legend items.
#include <string>
#include <string_view>

#include "context/context.h"

namespace vever::data {

bool Load_Borehole_Set(context::Context& ctx);
int Count_Records(const std::string& path, int lines_per_record);
void Read_Hole_List(context::Context& ctx, const std::string& path, int last_index);
bool Read_Hole_Headers(context::Context& ctx);
void Collect_Codes(context::Context& ctx, std::string_view extension);
int Lugeon_Class(std::string_view text);
std::string Lugeon_Label(std::string_view text);
void Scan_Legend_Items(context::Context& ctx);
int Hole_Color(const context::Context& ctx, std::string_view code);

// zk_dir + "/" + hole name + extension, matched ignoring letter case.
std::string Hole_File(const context::Context& ctx, int hole, std::string_view extension);
std::string Hole_File(const context::Context& ctx, std::string_view hole_name, std::string_view extension);

}  // namespace vever::data
