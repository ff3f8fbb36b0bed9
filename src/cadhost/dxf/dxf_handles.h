#pragma once
// Entity handles across a DXF write or read: every handle in a file is unique, and the objects the
// drawing does not hold (tables, block records, vertices, dictionaries) take handles the entities
// leave free.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cadhost/model/drawing.h"

namespace vever::cadhost {

// Hex handle value; 0 when the text is not a handle.
std::uint64_t Parse_Handle(std::string_view text);
std::string Format_Handle(std::uint64_t value);
void Append_Handle(std::uint64_t value, std::string& out);

// Calls visit(entity) for every entity of the drawing: model space, paper space, then each block.
template <typename DrawingT, typename Visit>
void For_Each_Entity(DrawingT& drawing, Visit visit) {
  for (auto& e : drawing.model_space) visit(e);
  for (auto& e : drawing.paper_space) visit(e);
  for (auto& block : drawing.blocks) {
    for (auto& e : block.entities) visit(e);
  }
}

// The handle each entity keeps (in For_Each_Entity order): its own when valid and first of its
// value, else a new one; and the free handles for everything else.
class HandlePlan {
 public:
  explicit HandlePlan(const Drawing& drawing);

  std::uint64_t Entity_Handle(std::size_t index) const { return entity_handles_[index]; }
  std::uint64_t Next_Free();
  // $HANDSEED once `more` further handles are taken: above every handle, at least next_handle.
  std::uint64_t Seed_After(std::size_t more) const;

 private:
  std::vector<std::uint64_t> entity_handles_;
  std::vector<std::uint64_t> taken_;  // sorted
  std::size_t taken_pos_ = 0;
  std::uint64_t candidate_ = 1;
  std::uint64_t floor_seed_ = 1;
};

}  // namespace vever::cadhost
