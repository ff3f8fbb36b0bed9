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

// An entity pick made where no entity is: unlike a cancel, asking again makes sense.
class PickMissed : public Cad_Error {
 public:
  using Cad_Error::Cad_Error;
};

}  // namespace vever::cadhost
