#pragma once
// The record of a batch in its output folder: summary.csv and summary.json, one entry per profile.
#include <string>
#include <vector>

#include "base/status.h"
#include "batch/batch_run.h"

namespace vever::batch {

// profile,status,entities,errors,warnings,notes,seconds,message (UTF-8, quoted where needed).
std::string Format_Summary_Csv(const std::vector<ProfileResult>& results);
// {"profiles":[{"profile":…,"status":…,"entities":…,"findings":{…},"seconds":…,"message":…}],
//  "drawn":N,"failed":N,"skipped":N,"cancelled":N}
std::string Format_Summary_Json(const std::vector<ProfileResult>& results);

// `name`.csv and `name`.json in the output folder.
base::Status Write_Summaries(const std::string& out, const std::string& name,
                             const std::vector<ProfileResult>& results);

}  // namespace vever::batch
