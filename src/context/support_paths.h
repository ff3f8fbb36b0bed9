#pragma once
// Where the support library is for a run: the folders of "syspath" and "tqpath", and the search
// path of the CAD host for hatch patterns and linetype files.
#include <string>
#include <vector>

#include "context/context.h"

namespace vever::context {

// For --support DIR: syspath = DIR, tqpath = DIR + "/tq/" for this run only.
void Use_Support_Folder(Context& ctx, const std::string& folder);

// When neither an override nor a setting names syspath (or tqpath), it points into `library`,
// so a fresh installation finds its own support files.
void Default_To_Support_Library(Context& ctx, const std::string& library);

// The syspath folder with its pat/ and lin/, then `library` with its pat/ and lin/; empty
// entries and repeats left out.
std::vector<std::string> Support_Search_Path(const Context& ctx, const std::string& library);

}  // namespace vever::context
