/*
 * Searches block definitions for references that lead back to a block still being walked, and
 * reports or removes them. One walk serves both uses: it calls back for each closing reference,
 * and the callback says whether it erased that entity. Block names are matched without regard to
 * ASCII case.
 */
#include "cadhost/dxf/dxf_block_cycles.h"

#include <unordered_map>

#include "base/text_codec.h"

namespace vever::cadhost {

namespace {

// Open means the block is on the current path; Done means its contents were walked in full and
// need no second visit.
enum class Mark { Unvisited, Open, Done };

// Depth-first walk over the blocks (without recursion: nesting can be deep); calls
// on_back_edge(block, entity index) for each reference to a block still open, i.e. a cycle.
template <typename DrawingT, typename OnBackEdge>
void Walk_Blocks(DrawingT& drawing, OnBackEdge on_back_edge) {
  std::unordered_map<std::string, std::size_t> index_of;
  for (std::size_t i = 0; i < drawing.blocks.size(); ++i) {
    // Of two blocks with the same name, emplace keeps the first.
    index_of.emplace(base::To_Upper_Ascii(drawing.blocks[i].name), i);
  }
  std::vector<Mark> marks(drawing.blocks.size(), Mark::Unvisited);
  struct Frame {
    std::size_t block;
    std::size_t next_entity;
  };
  for (std::size_t root = 0; root < drawing.blocks.size(); ++root) {
    if (marks[root] != Mark::Unvisited) continue;
    std::vector<Frame> stack{{root, 0}};
    marks[root] = Mark::Open;
    while (!stack.empty()) {
      Frame& frame = stack.back();
      auto& entities = drawing.blocks[frame.block].entities;
      if (frame.next_entity >= entities.size()) {
        marks[frame.block] = Mark::Done;
        stack.pop_back();
        continue;
      }
      // Advanced before the push below, which may move the stack's storage and leave frame
      // dangling.
      std::size_t at = frame.next_entity++;
      const auto* ref = std::get_if<BlockRef>(&entities[at]);
      if (!ref) continue;
      auto found = index_of.find(base::To_Upper_Ascii(ref->block_name));
      if (found == index_of.end()) continue;
      if (marks[found->second] == Mark::Open) {
        // After entity 3 is erased, the former entity 4 stands at 3, so the walk resumes there.
        if (on_back_edge(frame.block, at)) frame.next_entity = at;  // the entity was removed
      } else if (marks[found->second] == Mark::Unvisited) {
        marks[found->second] = Mark::Open;
        stack.push_back({found->second, 0});
      }
    }
  }
}

}  // namespace

// If A holds B and B holds A, the walk from A finds the closing reference in B and returns "B".
std::optional<std::string> Find_Block_Cycle(const Drawing& drawing) {
  std::optional<std::string> cycle;
  Walk_Blocks(drawing, [&](std::size_t block, std::size_t) {
    if (!cycle) cycle = drawing.blocks[block].name;
    return false;
  });
  return cycle;
}

// A name appears once for each reference removed, so it can repeat.
std::vector<std::string> Break_Block_Cycles(Drawing& drawing) {
  std::vector<std::string> broken;
  Walk_Blocks(drawing, [&](std::size_t block, std::size_t entity) {
    auto& entities = drawing.blocks[block].entities;
    entities.erase(entities.begin() + static_cast<long>(entity));
    broken.push_back(drawing.blocks[block].name);
    return true;
  });
  return broken;
}

}  // namespace vever::cadhost
