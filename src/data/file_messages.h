#pragma once
// The message a command step shows for a data file it could not take as written.
#include "base/finding.h"
#include "context/context.h"

namespace vever::data {

// Records every refusal among the findings (Is_Refusal) as a diagnostic of the step and shows the
// first one as a message box naming its file and line; true when one was shown.
bool Show_Refusals(context::Context& ctx, const char* step, const base::Findings& findings);

}  // namespace vever::data
