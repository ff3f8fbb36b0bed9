#pragma once
// The borehole data set: hole list, hole headers, code lists and legend items.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/finding.h"
#include "context/context.h"
#include "data/code_lists.h"
#include "data/legend_items.h"

namespace vever::data {

inline constexpr const char* kHoleHeaderError = "钻孔总体参数存在错误";

// The hole list ".-k": records of three lines, the hole name, its distance along the profile in
// metres (taken leniently) and a line not read; a trailing partial record is dropped.
struct HoleList {
  std::vector<std::string> names;
  std::vector<double> distances;
  base::Findings findings;
};
HoleList Parse_Hole_List(std::string_view bytes, const std::string& file);
// nullopt when the file does not exist or cannot be read.
std::optional<HoleList> Read_Hole_List(const std::string& path);

// A hole header ".ZK" of seven lines: line 1 "…,hole type" (type 1 when field 2 is empty, else
// field 2 taken strictly, rounded down), line 2 the depth (field 1), line 3 the top elevation,
// line 5 the cone information (field 1) of a hole of type 6. A value whose line is missing is
// nullopt; the header is whole with seven lines and a hole type that is a number.
struct HoleHeader {
  std::optional<double> type;
  std::optional<double> depth;
  std::optional<double> top;
  std::optional<std::string> cpt_info;  // "0" for a hole that is not a cone penetration hole
  bool whole = false;
  base::Findings findings;
};
HoleHeader Parse_Hole_Header(std::string_view bytes, const std::string& file);

// Reads the hole list, every hole header, the code lists and the legend items. False (without a
// message, touching nothing) when the hole list holds no whole record, and false after the header
// message when a header is faulty. The findings of the list and the headers (and each listed hole
// without a header file) are added to findings when given.
bool Load_Borehole_Set(context::Context& ctx, base::Findings* findings = nullptr);

// Fills hole_type, hole_depth, hole_top and hole_cpt_info from the .ZK files; shows the header
// message once and returns false when any header could not be read as a whole.
bool Read_Hole_Headers(context::Context& ctx, base::Findings* findings = nullptr);

// zk_dir + "/" + hole name + extension, matched ignoring letter case.
std::string Hole_File(const context::Context& ctx, int hole, std::string_view extension);
std::string Hole_File(const context::Context& ctx, std::string_view hole_name, std::string_view extension);
// The same path when that file exists, else nullopt (the hole has no such data).
std::optional<std::string> Find_Hole_File(const context::Context& ctx, int hole, std::string_view extension);
std::optional<std::string> Find_Hole_File(const context::Context& ctx, std::string_view hole_name,
                                          std::string_view extension);

}  // namespace vever::data
