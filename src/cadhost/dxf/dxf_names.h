#pragma once
// Table and block names seen so far; CAD programs compare them without regard to ASCII case.
#include <string>
#include <string_view>
#include <unordered_set>

#include "base/text_codec.h"

namespace vever::cadhost {

class DxfNameSet {
 public:
  // False when the name was there already.
  bool Insert(std::string_view name) { return names_.insert(base::To_Upper_Ascii(name)).second; }
  bool Contains(std::string_view name) const { return names_.count(base::To_Upper_Ascii(name)) != 0; }

 private:
  std::unordered_set<std::string> names_;
};

}  // namespace vever::cadhost
