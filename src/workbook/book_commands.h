#pragma once
// The workbook import in the main window: the button cmd_dr (导入工作簿), also `vever run import-book`.
#include "context/command_registry.h"
#include "context/context.h"

namespace vever::workbook {

inline constexpr const char* kImportButton = "cmd_dr";

// At most this many bad cells are listed in the message; the count covers them all.
inline constexpr int kBadCellsShown = 10;

// cmd_dr: asks for the workbook (proposing txt_zkpath), imports it into txt_zkpath (the hole list
// and profile lines beside txt_zppath's profile when that file exists), asks before replacing existing
// files and shows the bad cells or what was written.
void Click_Import_Button(context::Context& ctx);

// cmd_dr with the alias "import-book".
void Register_Workbook_Commands(context::CommandRegistry& registry);

}  // namespace vever::workbook
