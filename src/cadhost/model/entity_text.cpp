#include "cadhost/model/entity_text.h"

#include <ostream>

namespace vever::cadhost {

const std::string& EntityText::Empty() {
  static const std::string empty;
  return empty;
}

void EntityText::Assign(std::string text) {
  if (text.empty()) {
    text_.reset();
  } else if (text_) {
    *text_ = std::move(text);
  } else {
    text_ = std::make_unique<std::string>(std::move(text));
  }
}

std::size_t EntityText::Heap_Bytes() const {
  if (!text_) return 0;
  return sizeof(std::string) + (text_->capacity() > 15 ? text_->capacity() + 1 : 0);
}

std::ostream& operator<<(std::ostream& out, const EntityText& text) { return out << text.str(); }

}  // namespace vever::cadhost
