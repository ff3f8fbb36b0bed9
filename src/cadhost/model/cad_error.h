#pragma once
#include <stdexcept>
#include <string>

namespace vever::cadhost {

// A host operation that failed; what() is the description shown to the user.
class Cad_Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  std::string Description() const { return what(); }
};

}  // namespace vever::cadhost
