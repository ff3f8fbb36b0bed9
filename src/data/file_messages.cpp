/*
 * Goes through the findings in order, so that a file with many refused lines interrupts the user
 * only once while each refusal still reaches the diagnostics.
 */
#include "data/file_messages.h"

#include "data/findings.h"

namespace vever::data {

bool Show_Refusals(context::Context& ctx, const char* step, const base::Findings& findings) {
  const base::Finding* first = nullptr;
  for (const base::Finding& finding : findings) {
    if (!Is_Refusal(finding)) continue;
    ctx.Record_Diagnostic(step, Finding_Text(finding), finding.file);
    if (!first) first = &finding;
  }
  if (first) ctx.ui.Show_Message(Finding_Text(*first), base::MessageIcon::Exclamation);
  return first != nullptr;
}

}  // namespace vever::data
