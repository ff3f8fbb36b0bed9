/*
 * Runs the workbook import from the main window. The click handler takes the borehole folder from
 * its text box, asks for the workbook path and hands both to Import_Book_File, with the profile
 * file when one is found. A callback puts the replace question to the user in the middle of that
 * import. The outcome that comes back decides which message, if any, ends the run.
 */
#include "workbook/book_commands.h"

#include <string>
#include <vector>

#include "base/file_lookup.h"
#include "data/hole_folder.h"
#include "data/profile_file.h"
#include "workbook/book_file_import.h"

namespace vever::workbook {

namespace {

constexpr const char* kTitle = "导入工作簿";

// The .PM file of txt_zppath as the drawing finds it; "" when there is none (the box empty or
// still holding a path of another machine), so only the borehole folder is written.
std::string Profile_Of(const context::Context& ctx) {
  const std::string text = ctx.controls.Text("txt_zppath");
  if (text.empty()) return {};
  // A failed lookup becomes "", which Import_Book_File takes as having no profile to write beside.
  return data::Find_Data_File(base::Normalize_Separators(data::Profile_Base(text)) + ".PM").value_or("");
}

std::string Bad_Cells_Text(const std::vector<std::string>& bad_cells) {
  std::string text;
  // With 12 bad cells, ten are listed, then the ellipsis line, then the total of 12; with exactly
  // ten there is no ellipsis.
  for (std::size_t i = 0; i < bad_cells.size() && i < kBadCellsShown; ++i) text += bad_cells[i] + "\n";
  if (bad_cells.size() > kBadCellsShown) text += "……\n";
  return text + "共 " + std::to_string(bad_cells.size()) + " 个单元格有误，未写入任何文件。";
}

std::string Written_Text(const BookFileImport& done, const std::string& folder) {
  std::string text = "已导入 " + std::to_string(done.holes) + " 个钻孔：" + std::to_string(done.hole_files) +
                     " 个文件写入 " + folder;
  if (done.profile_files > 0) text += "，" + std::to_string(done.profile_files) + " 个文件写在剖面文件旁";
  return text + "。";
}

}  // namespace

void Click_Import_Button(context::Context& ctx) {
  const std::string folder = ctx.controls.Text("txt_zkpath");
  if (folder.empty()) {
    ctx.ui.Show_Message("请先填写钻孔数据路径。", base::MessageIcon::Information, kTitle);
    ctx.ui.Set_Focus("txt_zkpath");
    return;
  }
  const base::InputAnswer answer =
      ctx.ui.Ask_Input("工作簿文件（.xlsx、.xls，或每表一个 .csv 的文件夹）：", kTitle, folder);
  // An emptied box counts as a cancel, so no import starts with an empty path.
  if (answer.cancelled || answer.text.empty()) return;
  const BookFileImport done =
      Import_Book_File(base::Normalize_Separators(answer.text), Profile_Of(ctx),
                       base::Normalize_Separators(folder), [&](const std::vector<std::string>& replaced) {
                         // front() needs at least one entry; Import_Book_File asks only when its
                         // list of replaced files is not empty.
                         return ctx.ui.Ask_Yes_No("将替换 " + std::to_string(replaced.size()) +
                                                  " 个已有文件（如 " + replaced.front() + "），继续吗？");
                       });
  using Outcome = BookFileImport::Outcome;
  switch (done.outcome) {
    case Outcome::Unreadable:
      ctx.ui.Show_Message(done.error, base::MessageIcon::Critical, kTitle);
      break;
    case Outcome::BadCells:
      ctx.ui.Show_Message(Bad_Cells_Text(done.bad_cells), base::MessageIcon::Exclamation, kTitle);
      break;
    case Outcome::Declined:  // the user said no: nothing to report
      break;
    case Outcome::Failed:
      ctx.ui.Show_Message(done.error + "（未改动任何文件）", base::MessageIcon::Critical, kTitle);
      break;
    case Outcome::Written:
      // The folder is shown as it was typed, not in the normalised form given to the import.
      ctx.ui.Show_Message(Written_Text(done, folder), base::MessageIcon::Information, kTitle);
      break;
  }
}

void Register_Workbook_Commands(context::CommandRegistry& registry) {
  registry.Add(kImportButton, "import-book",
               "导入工作簿: write the borehole files of a workbook into txt_zkpath", Click_Import_Button);
}

}  // namespace vever::workbook
