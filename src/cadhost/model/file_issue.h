#pragma once
// A problem a reader tolerated in a file it read: the file is still used, the user is told.
#include <string>

namespace vever::cadhost {

struct FileIssue {
  int line = 0;  // 1-based; 0 when the problem belongs to no one line
  std::string message;
};

}  // namespace vever::cadhost
