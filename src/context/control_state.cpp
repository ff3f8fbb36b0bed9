/*
 * Keeps controls in a map for lookup by name, and their names in a list for the order they were
 * added. A lookup that misses throws std::logic_error, and selecting an item or choosing an option
 * goes through that same lookup. Option groups rest on names alone: "Option1(1)" is split into
 * array and index, and the group is found by that split.
 */
#include "context/control_state.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace vever::context {

// Digits must fill the brackets completely: "chk_zk(8)" gives "chk_zk" and 8, while "a()", "a(-1)"
// and "a(1x)" come back whole with -1.
ControlName Split_Control_Name(std::string_view name) {
  if (name.size() < 3 || name.back() != ')') return {std::string(name), -1};
  const auto open = name.rfind('(');
  if (open == std::string_view::npos || open == 0) return {std::string(name), -1};
  const auto digits = name.substr(open + 1, name.size() - open - 2);
  int index = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (error != std::errc() || end != digits.data() + digits.size() || index < 0)
    return {std::string(name), -1};
  return {std::string(name.substr(0, open)), index};
}

Control& ControlState::At(std::string_view name) {
  const auto found = controls_.find(name);
  if (found == controls_.end()) throw std::logic_error("no control named " + std::string(name));
  return found->second;
}

const Control& ControlState::At(std::string_view name) const {
  const auto found = controls_.find(name);
  if (found == controls_.end()) throw std::logic_error("no control named " + std::string(name));
  return found->second;
}

bool ControlState::Has(std::string_view name) const { return controls_.contains(name); }

void ControlState::Add(Control control) {
  if (Has(control.name)) throw std::logic_error("control added twice: " + control.name);
  order_.push_back(control.name);
  std::string key = control.name;
  controls_.emplace(std::move(key), std::move(control));
}

void ControlState::Select_Item(std::string_view name, int index) {
  Control& list = At(name);
  if (index < -1 || index >= static_cast<int>(list.items.size()))
    throw std::logic_error(std::string(name) + " has no item " + std::to_string(index));
  list.list_index = index;
  list.text = index < 0 ? std::string() : list.items[index];
}

void ControlState::Choose_Option(std::string_view name) {
  Control& chosen = At(name);
  // An option with an index is a member of its own array, so it must be set after the loop has
  // cleared the group.
  for (const auto& member : Members(Split_Control_Name(name).array)) At(member).value = false;
  chosen.value = true;
}

std::vector<std::string> ControlState::Members(std::string_view array) const {
  std::vector<std::pair<int, std::string>> found;
  for (const auto& name : order_) {
    const auto split = Split_Control_Name(name);
    if (split.index >= 0 && split.array == array) found.emplace_back(split.index, name);
  }
  // Number pairs sort chk_zk(10) after chk_zk(8); sorting the names as text would put it first.
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  names.reserve(found.size());
  for (auto& [index, name] : found) names.push_back(std::move(name));
  return names;
}

}  // namespace vever::context
