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

// The free handles in increasing order from some point on: those no entity holds. A copy goes on
// from where it was made, so a part of the file written apart takes the handles it would take in
// one pass. It reads the plan's sorted taken handles, which stay put while the plan lives.
class FreeHandles {
 public:
  FreeHandles() = default;
  FreeHandles(const std::uint64_t* taken, std::size_t count) : taken_(taken), count_(count) {}
  std::uint64_t Next();
  void Skip(std::size_t count) {
    while (count-- > 0) Next();
  }
  // Above every handle given so far.
  std::uint64_t Above_Given() const { return candidate_; }

 private:
  const std::uint64_t* taken_ = nullptr;
  std::size_t count_ = 0;
  std::size_t pos_ = 0;
  std::uint64_t candidate_ = 1;
};

// The handle each entity keeps (in For_Each_Entity order): its own when valid and first of its
// value, else a new one; and the free handles for everything else.
class HandlePlan {
 public:
  explicit HandlePlan(const Drawing& drawing);

  std::uint64_t Entity_Handle(std::size_t index) const { return entity_handles_[index]; }
  std::uint64_t Next_Free() { return free_.Next(); }
  // Where Next_Free stands, to be taken over and handed back.
  FreeHandles& Free() { return free_; }
  // $HANDSEED once `more` further handles are taken: above every handle, at least next_handle.
  std::uint64_t Seed_After(std::size_t more) const;

 private:
  std::vector<std::uint64_t> entity_handles_;
  std::vector<std::uint64_t> taken_;  // sorted
  FreeHandles free_;
  std::uint64_t floor_seed_ = 1;
};

}  // namespace vever::cadhost
