#pragma once
// One PDF of every drawing of a batch, a page each at true scale, in the batch's order. Qt's PDF
// writer makes no outline, so the book has no bookmarks; its pages follow the summary's order.
#include <string>
#include <vector>

#include "base/status.h"
#include "batch/batch_run.h"

namespace vever::batch {

// The drawings of the profiles drawn or current; written through a temporary file.
base::Status Write_Book(const BatchSettings& settings, const std::vector<ProfileResult>& results,
                        const std::string& path);

}  // namespace vever::batch
