#pragma once
// Whether a drawing changed since the window first showed it, opened it or saved it: the drawing
// as it was then, compared when the window is closed. A copy costs memory once per save; the
// comparison runs only when asked.
#include <map>
#include <string>
#include <vector>

#include "cadhost/automation/automation.h"

namespace vever::hostgui {

class UnsavedChanges {
 public:
  // The drawing as it is now is the saved state.
  void Mark_Saved(const cadhost::Document& doc);
  // A document seen for the first time is taken as saved (what a command or a test set up).
  void Notice(const cadhost::Document& doc);
  bool Has_Changes(const cadhost::Document& doc) const;
  // The names of the application's documents with changes.
  std::vector<std::string> Changed_Documents(cadhost::Application& app) const;

 private:
  std::map<const cadhost::Document*, cadhost::Drawing> saved_;
};

}  // namespace vever::hostgui
