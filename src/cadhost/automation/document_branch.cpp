// Branches of a document: parts of one drawing made on other threads and taken back in order, so
// that the drawing is the one a single pass would have made, handle for handle.
#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include "base/text_codec.h"
#include "cadhost/automation/automation.h"

namespace vever::cadhost {

namespace {

// Each branch takes its handles from a range of its own, far above the document's.
constexpr int kBranchHandleBits = 36;

// Entries from `from` on whose names the document holds only in another letter case.
template <typename Table>
bool Names_Fit(const Table& here, const Table& branch, std::size_t from) {
  // A branch's "Walls" beside "WALLS" here gives false. Take_Absent treats both spellings as one
  // entry and would drop the branch's, so such a branch has to be refused beforehand.
  for (std::size_t i = from; i < branch.size(); ++i) {
    for (const auto& item : here) {
      if (base::Equal_Ignoring_Case(item.name, branch[i].name) && item.name != branch[i].name) return false;
    }
  }
  return true;
}

// The entries the branch started with, as they are here.
template <typename Table>
bool Same_Start(const Table& here, const Table& branch, std::size_t count) {
  // The sizes are tested first, so that std::equal reads past the end of neither list.
  return branch.size() >= count && here.size() >= count &&
         std::equal(here.begin(), here.begin() + count, branch.begin());
}

// Appends the branch's later entries whose names are not here yet, in the branch's order. The list
// is searched afresh for each entry, so a name the branch holds twice enters once. Entries taken
// are left moved-from in the branch.
template <typename Table>
void Take_Absent(Table& here, Table& branch, std::size_t from) {
  for (std::size_t i = from; i < branch.size(); ++i) {
    const bool known = std::any_of(here.begin(), here.end(), [&](const auto& item) {
      return base::Equal_Ignoring_Case(item.name, branch[i].name);
    });
    if (!known) here.push_back(std::move(branch[i]));
  }
}

bool Same_But_Handles(const EntityList& a, const EntityList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    Entity left = a[i];
    Entity right = b[i];
    // Both sides are copies, so giving them one handle lets == compare the rest without touching
    // either drawing.
    Props_Of(left).handle = Props_Of(right).handle;
    if (!(left == right)) return false;
  }
  return true;
}

// The names must match letter for letter, and the entities must stand in the same order.
bool Same_Blocks(const BlockDef& a, const BlockDef& b) {
  return a.name == b.name && a.base == b.base && Same_But_Handles(a.entities, b.entities);
}

}  // namespace

// Starts a branch with this document's tables, settings, selection sets and patterns, but copies
// no entities of model or paper space. The table sizes kept in the origin later tell what the
// branch added from what it was given.
std::unique_ptr<Document> Document::Branch(int part) {
  auto branch = std::make_unique<Document>(app_, name_);
  Drawing& copy = branch->drawing_;
  copy.layers = drawing_.layers;
  copy.linetypes = drawing_.linetypes;
  copy.text_styles = drawing_.text_styles;
  copy.blocks = drawing_.blocks;
  copy.environment = drawing_.environment;
  copy.limits = drawing_.limits;
  copy.active_layer = drawing_.active_layer;
  copy.active_linetype = drawing_.active_linetype;
  copy.active_text_style = drawing_.active_text_style;
  branch->selection_sets = selection_sets;
  branch->patterns_ = patterns_;
  Follow_Tail();
  // New handles must lie above both numbers, since highest_handle_ may have reached or passed
  // next_handle.
  const std::uint64_t next = std::max(drawing_.next_handle, highest_handle_ + 1);
  BranchOrigin origin;
  origin.layers = copy.layers.size();
  origin.linetypes = copy.linetypes.size();
  origin.text_styles = copy.text_styles.size();
  origin.blocks = copy.blocks.size();
  // Each part has 2^36 handles, 68,719,476,736. With next at 100, part 0 starts at 68,719,476,836
  // and part 1 one range higher; part + 1 leaves the first range to the document itself. The cast
  // comes before the shift because an int is too narrow for it.
  origin.first_handle = next + (static_cast<std::uint64_t>(part + 1) << kBranchHandleBits);
  copy.next_handle = origin.first_handle;
  branch->branch_origin_ = origin;
  return branch;
}

// Changes nothing. The answer holds for the tables as they are now, so it must be asked again
// after another branch is taken.
bool Document::Can_Take_Branch(const Document& branch) const {
  if (!branch.branch_origin_) return false;
  const BranchOrigin& origin = *branch.branch_origin_;
  const Drawing& theirs = branch.drawing_;
  // Taking a branch does not carry these settings over, so a branch that differs in one of them is
  // refused.
  if (theirs.active_layer != drawing_.active_layer || theirs.active_linetype != drawing_.active_linetype ||
      theirs.active_text_style != drawing_.active_text_style || theirs.environment != drawing_.environment ||
      theirs.limits != drawing_.limits || theirs.blocks.size() < origin.blocks) {
    return false;
  }
  if (branch.selection_sets.size() != selection_sets.size()) return false;
  // Entries added here since the branch began do no harm: with 3 layers at the start and 5 now,
  // the first 3 are compared.
  if (!Same_Start(drawing_.layers, theirs.layers, origin.layers) ||
      !Same_Start(drawing_.linetypes, theirs.linetypes, origin.linetypes) ||
      !Same_Start(drawing_.text_styles, theirs.text_styles, origin.text_styles) ||
      !Names_Fit(drawing_.layers, theirs.layers, origin.layers) ||
      !Names_Fit(drawing_.linetypes, theirs.linetypes, origin.linetypes) ||
      !Names_Fit(drawing_.text_styles, theirs.text_styles, origin.text_styles)) {
    return false;
  }
  // Where both hold a block of one name, the document's stays and the branch's is dropped, so they
  // may differ in handles alone.
  for (std::size_t i = origin.blocks; i < theirs.blocks.size(); ++i) {
    const BlockDef* here = drawing_.Find_Block(theirs.blocks[i].name);
    if (here && !Same_Blocks(*here, theirs.blocks[i])) return false;
  }
  // Take_Branches uses handle minus first_handle as an index without a check of its own, so each
  // entity of both spaces must carry a handle from the branch's range.
  const auto in_range = [&](const Entity& entity) {
    const std::uint64_t value = Props_Of(entity).handle.Value();
    return value >= origin.first_handle && value < theirs.next_handle;
  };
  return std::all_of(theirs.model_space.begin(), theirs.model_space.end(), in_range) &&
         std::all_of(theirs.paper_space.begin(), theirs.paper_space.end(), in_range);
}

// Needs a branch that Can_Take_Branch has just accepted. Takes all but model space and returns the
// new handle for each offset in the branch's range, with 0 where none was given.
std::vector<std::uint64_t> Document::Take_Branch_Tables(Document& branch) {
  const BranchOrigin& origin = *branch.branch_origin_;
  Drawing& theirs = branch.drawing_;
  const std::uint64_t first = origin.first_handle;
  const std::size_t taken = static_cast<std::size_t>(theirs.next_handle - first);
  const auto offset = [&](const Entity& entity) -> std::optional<std::size_t> {
    const std::uint64_t value = Props_Of(entity).handle.Value();
    // The first test keeps the unsigned subtraction from wrapping round.
    if (value < first || value - first >= taken) return std::nullopt;
    return static_cast<std::size_t>(value - first);
  };

  // A block the branch read that is here already would not have been read here: its handles
  // were never given.
  std::vector<char> block_is_new(theirs.blocks.size(), 0);
  std::vector<char> never_given(taken, 0);
  for (std::size_t i = origin.blocks; i < theirs.blocks.size(); ++i) {
    block_is_new[i] = drawing_.Find_Block(theirs.blocks[i].name) == nullptr;
    if (block_is_new[i]) continue;
    for (const Entity& entity : theirs.blocks[i].entities) {
      if (const auto at = offset(entity)) never_given[*at] = 1;
    }
  }
  Follow_Tail();
  if (drawing_.next_handle <= highest_handle_) drawing_.next_handle = highest_handle_ + 1;
  std::vector<std::uint64_t> given(taken, 0);
  // With next_handle at 500, five handles taken and offsets 1 and 2 in a block already here,
  // offsets 0, 3 and 4 become 500, 501 and 502. A handle whose entity was since removed still uses
  // up a number.
  for (std::size_t j = 0; j < taken; ++j) {
    if (!never_given[j]) given[j] = drawing_.next_handle++;
  }
  const auto renumber = [&](Entity& entity) {
    if (const auto at = offset(entity)) Props_Of(entity).handle = EntityHandle(given[*at]);
  };

  Take_Absent(drawing_.layers, theirs.layers, origin.layers);
  Take_Absent(drawing_.linetypes, theirs.linetypes, origin.linetypes);
  Take_Absent(drawing_.text_styles, theirs.text_styles, origin.text_styles);
  for (std::size_t i = origin.blocks; i < theirs.blocks.size(); ++i) {
    if (!block_is_new[i]) continue;
    BlockDef& block = theirs.blocks[i];
    for (Entity& entity : block.entities) renumber(entity);
    drawing_.blocks.push_back(std::move(block));
  }
  for (Entity& entity : theirs.paper_space) {
    renumber(entity);
    drawing_.paper_space.push_back(std::move(entity));
  }
  theirs.paper_space.clear();
  // Handles from the branch's range are translated; others belong to the document and stay as they
  // are.
  for (const std::uint64_t value : branch.sent_back_) {
    const bool own = value >= first && value - first < taken;
    sent_back_.insert(own ? given[static_cast<std::size_t>(value - first)] : value);
    draw_order_settled_ = false;
  }
  return given;
}

// Works in two passes. The first runs on this thread in the order of the list, because each check
// and each new handle depends on the branches before; it stops at the first refusal. The second
// moves the model space entities in parallel. The result counts the leading branches taken, so the
// caller still has to deal with those from that index on.
std::size_t Document::Take_Branches(const std::vector<Document*>& branches, int threads) {
  struct Move {
    Document* branch;
    std::size_t first;  // of its room here
    std::vector<std::uint64_t> given;
  };
  std::vector<Move> moves;
  std::size_t room = 0;
  for (Document* branch : branches) {
    if (!Can_Take_Branch(*branch)) break;
    moves.push_back({branch, room, Take_Branch_Tables(*branch)});
    // Branches of 10, 0 and 7 entities start at 0, 10 and 10, and the room is 17.
    room += branch->drawing_.model_space.size();
  }
  EntityList& model = drawing_.model_space;
  const std::size_t end = model.size();
  model.Make_Room(room);
  const auto move = [&](const Move& m) noexcept {
    EntityList& theirs = m.branch->drawing_.model_space;
    const std::uint64_t first = m.branch->branch_origin_->first_handle;
    for (std::size_t i = 0; i < theirs.size(); ++i) {
      Entity& entity = theirs[i];
      EntityHandle& handle = Props_Of(entity).handle;
      handle = EntityHandle(m.given[static_cast<std::size_t>(handle.Value() - first)]);
      // Each move builds entities in its own stretch of slots, so the threads need no lock.
      std::construct_at(model.Room_Slot(end + m.first + i), std::move(entity));
    }
    theirs = EntityList();  // its chunks given back here, beside the other moves
  };
  {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
      // fetch_add hands out each index once. Relaxed order is enough, since the moves are filled
      // before the threads start and the results are used after they are joined.
      for (std::size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < moves.size();) move(moves[k]);
    };
    // Declared after the counter and the lambda, so the helpers are joined before either goes
    // away.
    std::vector<std::jthread> helpers;
    // Counts from 1 because this thread works too: 8 threads and 3 moves make 2 helpers.
    for (int t = 1; t < threads && static_cast<std::size_t>(t) < moves.size(); ++t) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // no more threads: those there and this one move the rest
      }
    }
    work();
  }
  // Must follow the joins at the end of the block above, when each slot of the room holds an
  // entity.
  model.Take_Room(room);
  return moves.size();
}

}  // namespace vever::cadhost
