#pragma once
// The profile parameter file (.PM) and the drawing state derived from it.
#include "context/context.h"

namespace vever::data {

// Derives pm_base and zk_dir from txt_zppath and txt_zkpath; shows the path messages and returns
// false when the .PM file is missing (the command stops).
bool Check_Profile_Path(context::Context& ctx);

// Reads pm_base + ".PM" into pm_lines and derives the profile state; shows the validation
// messages; false when a check failed.
bool Read_Profile_File(context::Context& ctx);

bool Derive_Profile_State(context::Context& ctx);

// pm_base + extension, matched ignoring letter case.
std::string Sibling_File(const context::Context& ctx, std::string_view extension);

}  // namespace vever::data
