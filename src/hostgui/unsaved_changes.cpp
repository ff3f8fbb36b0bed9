/*
 * Keeps a copy of each document's data under the document's address and compares the two by value
 * when asked.
 */
#include "hostgui/unsaved_changes.h"

namespace vever::hostgui {

void UnsavedChanges::Mark_Saved(const cadhost::Document& doc) { saved_[&doc] = doc.Data(); }

void UnsavedChanges::Notice(const cadhost::Document& doc) {
  if (!saved_.contains(&doc)) Mark_Saved(doc);
}

// A document without a copy counts as unchanged, so Notice or Mark_Saved has to come before the
// edits.
bool UnsavedChanges::Has_Changes(const cadhost::Document& doc) const {
  const auto saved = saved_.find(&doc);
  return saved != saved_.end() && !(saved->second == doc.Data());
}

std::vector<std::string> UnsavedChanges::Changed_Documents(cadhost::Application& app) const {
  std::vector<std::string> names;
  for (const auto& doc : app.Document_List())
    if (Has_Changes(*doc)) names.push_back(doc->Name());
  return names;
}

}  // namespace vever::hostgui
