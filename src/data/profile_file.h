#pragma once
// The profile parameter file (.PM) and the drawing state derived from it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/finding.h"
#include "context/context.h"

namespace vever::data {

// The messages of the path check (information icon, title "提示") and of the .PM checks.
inline constexpr const char* kPathTitle = "提示";
inline constexpr const char* kPathEmpty = "请输入路径和剖面文件名或取消！";
inline constexpr const char* kProfileMissing = "该剖面数据文件不存在,请重新输入或浏览查看！";
inline constexpr const char* kScaleMissing = "剖面图的比例未输入，请修改剖面图的总体参数";
inline constexpr const char* kElevationMissing = "剖面图的高程上下限未输入，请修改剖面图的总体参数";
inline constexpr const char* kLengthMissing = "剖面图的长度及起始桩号未输入，请修改剖面图的总体参数";
inline constexpr const char* kCptScaleMissing = "静力触探水平比例未输入，请修改剖面图的总体参数";

// The .PM file as written: its lines, and findings on the number fields the drawing takes from
// them (scales, elevations, origin, length, chainage).
struct PmFile {
  std::vector<std::string> lines;
  base::Findings findings;
};
PmFile Parse_Pm_File(std::string_view bytes, const std::string& file);
// nullopt when the file does not exist or cannot be read.
std::optional<PmFile> Read_Pm_File(const std::string& path);

// The message of the first check the lines fail, or nullptr; the cone penetration scale is
// checked only when the curves are to be drawn.
const char* Profile_Check_Message(const context::PmLines& pm, bool cpt_scale_needed);

// The origin, scales, plot size, bottom and chainage from the lines. A value whose computation
// fails (a scale of 0, a number out of range) keeps its previous value.
void Derive_Profile_State(const context::PmLines& pm, context::ProfileState& state);

// Derives pm_base and zk_dir from txt_zppath and txt_zkpath; shows the path messages and returns
// false when the .PM file is missing (the command stops).
bool Check_Profile_Path(context::Context& ctx);

// Reads pm_base + ".PM" into pm_lines and derives the profile state; shows the validation
// messages; false when a check failed (the profile state then stays as it was). The findings of
// the read are added to findings when given.
bool Read_Profile_File(context::Context& ctx, base::Findings* findings = nullptr);

// True when the last profile of the run could not be read: its path check or read failed (both
// record a diagnostic) and no later read passed.
bool Profile_Failed(const context::Context& ctx);

// pm_base of a typed profile path: the text without its last three characters (".PM").
std::string Profile_Base(const std::string& profile_path);

// pm_base + extension, matched ignoring letter case.
std::string Sibling_File(const context::Context& ctx, std::string_view extension);

}  // namespace vever::data
