#pragma once
// The profile parameter file (.PM) and the drawing state derived from it.
#include <string>
#include <string_view>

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

// Derives pm_base and zk_dir from txt_zppath and txt_zkpath; shows the path messages and returns
// false when the .PM file is missing (the command stops).
bool Check_Profile_Path(context::Context& ctx);

// Reads pm_base + ".PM" into pm_lines and derives the profile state; shows the validation
// messages; false when a check failed (the profile state then stays as it was).
bool Read_Profile_File(context::Context& ctx);

// The origin, scales, plot size, bottom and chainage from pm_lines. A value whose computation
// fails (a scale of 0, a number out of range) keeps its previous value. Always true.
bool Derive_Profile_State(context::Context& ctx);

// pm_base + extension, matched ignoring letter case.
std::string Sibling_File(const context::Context& ctx, std::string_view extension);

}  // namespace vever::data
