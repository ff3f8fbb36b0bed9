#pragma once
// "生成剖面线" (cmd_js, alias interpret): the boundary and limit lines the holes suggest, written
// as point files beside the .PM for the geologist to edit.
#include <optional>

#include "context/command_registry.h"

namespace vever::interpret {

inline constexpr const char* kInterpretStep = "interpret";
inline constexpr const char* kPinchInvalid = "尖灭位置应为大于 0、不大于 1 的数（0.5 为两孔中间）";
inline constexpr const char* kNoHoles = "钻孔列表中没有钻孔，不能生成剖面线";
inline constexpr const char* kReplacePrompt = "已存在，是否替换？";  // after the file's path
inline constexpr const char* kWriteFailed = "剖面线文件未写入：";
// After the path of a boundary file numbered past the units just proposed.
inline constexpr const char* kRemovePrompt = "不属于本次生成的界线，是否删除？";
inline constexpr const char* kRemoveFailed = "剖面线文件未删除：";

// The pinch-out fraction of txt_js: a number above 0 and at most 1; nullopt otherwise.
std::optional<double> Pinch_Fraction(const context::Context& ctx);

void Click_cmd_js(context::Context& ctx);
void Register_Interpret_Command(context::CommandRegistry& registry);

}  // namespace vever::interpret
