#pragma once
// The checks of the borehole folder as a whole: files that differ only in letter case, and
// per-hole files that belong to no listed hole (a misspelt name).
#include <string>
#include <vector>

#include "check/check_run.h"
#include "check/profile_checks.h"

namespace vever::check {

// profile_stem: the profile's own name, whose sibling files may share the folder.
void Check_Borehole_Folder(CheckRun& run, const std::string& zk_dir, const std::vector<ListedHole>& holes,
                           const std::string& profile_stem);

// The edit distance of two texts ignoring ASCII letter case, counted in bytes.
int Name_Distance(const std::string& a, const std::string& b);

}  // namespace vever::check
