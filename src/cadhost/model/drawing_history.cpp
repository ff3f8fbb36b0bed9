/*
 * Stores undo and redo as differences between two states of a drawing instead of as full copies. A
 * step holds what the drawing lacks at the moment; applying it trades that for what the drawing
 * has, so the same step undoes and then redoes. Entities are matched by handle, while the tables
 * are kept as one block whenever they differ at all. The history is a single row of steps: those
 * before done_ can be undone, those from done_ on can be redone. Each step is measured in bytes,
 * and the total decides when old steps are dropped.
 */
#include "cadhost/model/drawing_history.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace vever::cadhost {

namespace {

// ---- bytes ----

template <typename T>
std::size_t Heap_Of(const T&) {
  // The fallback for types that own no heap memory, such as Line or a plain number. A type that
  // does own some needs its own overload, or it is silently counted as 0.
  return 0;
}
// Declared ahead so that the vector template finds each of them.
std::size_t Heap_Of(const EntityProps& p);
std::size_t Heap_Of(const HatchLoop& loop);
std::size_t Heap_Of(const PatternLine& line);
std::size_t Heap_Of(const Entity& entity);
std::size_t Heap_Of(const Layer& l);
std::size_t Heap_Of(const Linetype& l);
std::size_t Heap_Of(const TextStyle& s);
std::size_t Heap_Of(const BlockDef& b);
// Up to 15 characters fit inside the string object in common standard libraries and cost nothing
// extra. Beyond that the terminating zero is counted too: a capacity of 31 gives 32 bytes.
std::size_t Heap_Of(const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; }
std::size_t Heap_Of(const TableName&) { return 0; }  // one shared copy for the whole process
std::size_t Heap_Of(const EntityText& t) { return t.Heap_Bytes(); }
template <typename T>
std::size_t Heap_Of(const std::vector<T>& items) {
  // Capacity, not size: room reserved but unused is allocated all the same.
  std::size_t bytes = items.capacity() * sizeof(T);
  for (const T& item : items) bytes += Heap_Of(item);
  return bytes;
}
template <typename T>
std::size_t Heap_Of(const ChunkedList<T>& items) {
  std::size_t bytes = items.size() * sizeof(T);  // the chunks in use; an untouched tail costs nothing
  for (const T& item : items) bytes += Heap_Of(item);
  return bytes;
}
// Shared lines are counted in each hatch that holds them: an upper bound.
template <typename T>
std::size_t Heap_Of(const SharedList<T>& items) {
  return items.empty() ? 0 : sizeof(std::vector<T>) + Heap_Of(items.All());
}
std::size_t Heap_Of(const EntityProps& p) {
  return Heap_Of(p.layer) + Heap_Of(p.linetype);  // the handle is a number
}
std::size_t Heap_Of(const HatchLoop& loop) { return Heap_Of(loop.points) + Heap_Of(loop.bulges); }
std::size_t Heap_Of(const PatternLine& line) { return Heap_Of(line.dashes); }
std::size_t Heap_Of(const Text& t) { return Heap_Of(t.text) + Heap_Of(t.style); }
std::size_t Heap_Of(const LwPolyline& p) { return p.vertices.Heap_Bytes(); }
std::size_t Heap_Of(const Polyline2d& p) { return p.vertices.Heap_Bytes(); }
std::size_t Heap_Of(const Hatch& h) {
  return Heap_Of(h.pattern_name) + Heap_Of(h.loops) + Heap_Of(h.pattern_lines);
}
std::size_t Heap_Of(const BlockRef& b) { return Heap_Of(b.block_name); }
std::size_t Heap_Of(const UnknownEntity& u) { return Heap_Of(u.type); }
std::size_t Heap_Of(const Entity& entity) {
  // Counts just what hangs off the entity; the slot itself is counted by the container or by
  // Bytes_Of.
  return std::visit([](const auto& e) { return Heap_Of(e.props) + Heap_Of(e); }, entity);
}
std::size_t Heap_Of(const Layer& l) { return Heap_Of(l.name) + Heap_Of(l.linetype); }
std::size_t Heap_Of(const Linetype& l) {
  return Heap_Of(l.name) + Heap_Of(l.description) + Heap_Of(l.elements);
}
std::size_t Heap_Of(const TextStyle& s) {
  return Heap_Of(s.name) + Heap_Of(s.font_file) + Heap_Of(s.bigfont_file);
}
std::size_t Heap_Of(const BlockDef& b) { return Heap_Of(b.name) + Heap_Of(b.entities); }
std::size_t Heap_Of(const DrawingTables& t) {
  std::size_t bytes = Heap_Of(t.layers) + Heap_Of(t.linetypes) + Heap_Of(t.text_styles) + Heap_Of(t.blocks);
  for (const auto& [name, value] : t.environment) bytes += 64 + Heap_Of(name) + Heap_Of(value);
  return bytes + Heap_Of(t.active_layer) + Heap_Of(t.active_linetype) + Heap_Of(t.active_text_style);
}
std::size_t Bytes_Of(const SpaceChange& change) {
  std::size_t bytes = Heap_Of(change.extra) + Heap_Of(change.changed);
  // Placed has no overload of its own, so the generic Heap_Of would count its entity as 0; hence
  // the slots and the entities are added by hand.
  bytes += change.absent.capacity() * sizeof(SpaceChange::Placed);
  for (const auto& placed : change.absent) bytes += Heap_Of(placed.entity);
  if (change.order) bytes += Heap_Of(*change.order);
  if (change.whole) bytes += Heap_Of(*change.whole);
  return bytes;
}

// ---- tables ----

DrawingTables Take_Tables(Drawing& d) {
  // The values are matched by position, so their order must follow the fields of DrawingTables.
  // The drawing is left with moved-from tables and suits only a caller that is done with them.
  return {std::move(d.layers),
          std::move(d.linetypes),
          std::move(d.text_styles),
          std::move(d.blocks),
          std::move(d.environment),
          d.limits,
          std::move(d.active_layer),
          std::move(d.active_linetype),
          std::move(d.active_text_style),
          d.next_handle};
}

// next_handle takes part, so an edit that merely drew a new handle already makes the tables
// differ. Undoing such a step also winds the counter back, and redoing it moves the counter
// forward again.
bool Same_Tables(const DrawingTables& t, const Drawing& d) {
  return t.layers == d.layers && t.linetypes == d.linetypes && t.text_styles == d.text_styles &&
         t.blocks == d.blocks && t.environment == d.environment && t.limits == d.limits &&
         t.active_layer == d.active_layer && t.active_linetype == d.active_linetype &&
         t.active_text_style == d.active_text_style && t.next_handle == d.next_handle;
}

// Swapping rather than assigning leaves the drawing's former tables in the step, ready for the
// opposite direction.
void Swap_Tables(DrawingTables& t, Drawing& d) {
  std::swap(t.layers, d.layers);
  std::swap(t.linetypes, d.linetypes);
  std::swap(t.text_styles, d.text_styles);
  std::swap(t.blocks, d.blocks);
  std::swap(t.environment, d.environment);
  std::swap(t.limits, d.limits);
  std::swap(t.active_layer, d.active_layer);
  std::swap(t.active_linetype, d.active_linetype);
  std::swap(t.active_text_style, d.active_text_style);
  std::swap(t.next_handle, d.next_handle);
}

// ---- spaces ----

using Positions = std::unordered_map<HandleKey, std::size_t>;

// Position of every entity by handle; false when a handle is empty or repeats.
bool Index_Space(const EntityList& space, Positions& at) {
  at.reserve(space.size());
  for (std::size_t i = 0; i < space.size(); ++i) {
    const HandleKey& handle = Handle_Of(space[i]);
    // emplace refuses a handle already present, which is how a repeat shows up. Entries made
    // before the stop remain in `at`.
    if (handle == HandleKey{} || !at.emplace(handle, i).second) return false;
  }
  return true;
}

std::vector<HandleKey> Handles_Of(const EntityList& space) {
  std::vector<HandleKey> handles;
  handles.reserve(space.size());
  for (const Entity& entity : space) handles.push_back(Handle_Of(entity));
  return handles;
}

// Where each entity of `after` stood in `before` (npos when new); false when handles are not
// unique. `moved` tells whether entities both hold changed their order.
bool Match_Space(const EntityList& before, const EntityList& after, std::vector<std::size_t>& from,
                 bool& moved) {
  // Walks `after` and looks each handle up in `before`. With before A B C and after A X C, `from`
  // becomes 0, npos, 2 and nothing moved; with after A C B it becomes 0, 2, 1 and `moved` is set,
  // because 1 comes after 2.
  Positions at;
  if (!Index_Space(before, at)) return false;
  std::vector<char> seen(before.size(), 0);
  std::unordered_set<HandleKey> added;
  std::size_t last = 0;
  moved = false;
  from.reserve(after.size());
  for (const Entity& entity : after) {
    const HandleKey& handle = Handle_Of(entity);
    if (handle == HandleKey{}) return false;
    const auto found = at.find(handle);
    if (found == at.end()) {
      // Repeats among the new entities are caught here, repeats among the known ones by `seen`
      // below.
      if (!added.insert(handle).second) return false;
      from.push_back(std::string::npos);
      continue;
    }
    const std::size_t j = found->second;
    if (seen[j]) return false;
    seen[j] = 1;
    if (j < last) moved = true;
    last = j;
    from.push_back(j);
  }
  return true;
}

// Records how to get from `after` back to `before`, and consumes `before` on the way. With before
// A B C and after A2 C D, where A2 is A edited, `changed` gets the old A, `absent` gets B with
// position 1, and `extra` gets the handle of D.
SpaceChange Space_Between(EntityList&& before, const EntityList& after) {
  SpaceChange change;
  std::vector<std::size_t> from;
  bool moved = false;
  if (!Match_Space(before, after, from, moved)) {
    // Without unique handles entities cannot be paired, so the old list is kept whole, and only if
    // the two lists differ.
    if (before != after) change.whole = std::make_unique<EntityList>(std::move(before));
    return change;
  }
  // Taken before the loops below move entities out of `before`.
  if (moved) change.order = Handles_Of(before);
  std::vector<char> kept(before.size(), 0);
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (from[i] == std::string::npos) {
      change.extra.push_back(Handle_Of(after[i]));
      continue;
    }
    kept[from[i]] = 1;
    if (!(before[from[i]] == after[i])) change.changed.push_back(std::move(before[from[i]]));
  }
  // Running upwards leaves `absent` sorted by position, which Insert_Absent relies on.
  for (std::size_t j = 0; j < before.size(); ++j)
    if (!kept[j]) change.absent.push_back({j, std::move(before[j])});
  return change;
}

// Entities of `space` at the given positions go; the others keep their order.
EntityList Remove_Extra(EntityList& space, const std::vector<HandleKey>& extra,
                        std::vector<SpaceChange::Placed>& removed) {
  // The choice is made by handle; the positions written to `removed` are those in the list before
  // anything was taken out, in rising order. `space` is left with moved-from entities, so the
  // caller must replace it with the result.
  const std::unordered_set<HandleKey> gone(extra.begin(), extra.end());
  EntityList kept;
  kept.reserve(space.size());
  for (std::size_t i = 0; i < space.size(); ++i) {
    if (gone.contains(Handle_Of(space[i]))) {
      removed.push_back({i, std::move(space[i])});
    } else {
      kept.push_back(std::move(space[i]));
    }
  }
  return kept;
}

// A position is an index in the finished list, not in `kept`. With kept A C and B absent at 1, A
// goes first, then B, then C. An entity whose position lies past what `kept` can fill simply
// follows the last one.
EntityList Insert_Absent(EntityList&& kept, std::vector<SpaceChange::Placed>& absent) {
  EntityList result;
  result.reserve(kept.size() + absent.size());
  std::size_t next = 0;
  for (SpaceChange::Placed& placed : absent) {
    while (result.size() < placed.position && next < kept.size()) result.push_back(std::move(kept[next++]));
    result.push_back(std::move(placed.entity));
  }
  while (next < kept.size()) result.push_back(std::move(kept[next++]));
  return result;
}

// Handles in `order` that the space lacks are skipped, and entities that `order` does not name
// follow at the end. Space A B D C with order C A B gives C A B D.
EntityList Put_In_Order(EntityList&& space, const std::vector<HandleKey>& order) {
  Positions at;
  Index_Space(space, at);
  std::vector<char> taken(space.size(), 0);
  EntityList ordered;
  ordered.reserve(space.size());
  for (const HandleKey& handle : order) {
    const auto found = at.find(handle);
    // The `taken` check keeps a handle listed twice from moving the same entity out twice.
    if (found == at.end() || taken[found->second]) continue;
    taken[found->second] = 1;
    ordered.push_back(std::move(space[found->second]));
  }
  for (std::size_t i = 0; i < space.size(); ++i)
    if (!taken[i]) ordered.push_back(std::move(space[i]));
  return ordered;
}

// Brings the space to the state the step describes and turns the step round. Take A C D with B
// absent at 1 and D extra: D is removed from position 2, B goes in, and the space is A B C. The
// step now has D absent at 2 and B extra, which is what the way back needs.
void Apply_Space(SpaceChange& change, EntityList& space) {
  if (change.whole) {
    std::swap(space, *change.whole);
    return;
  }
  // Edited entities trade places with their stored versions inside the list, so a step that does
  // nothing else leaves at the return below without rebuilding it.
  if (!change.changed.empty()) {
    Positions at;
    Index_Space(space, at);
    // A drawing that left the state the step was made on keeps what the step cannot find.
    for (Entity& entity : change.changed)
      if (const auto found = at.find(Handle_Of(entity)); found != at.end())
        std::swap(space[found->second], entity);
  }
  if (change.absent.empty() && change.extra.empty() && !change.order) return;
  std::optional<std::vector<HandleKey>> leaving_order;
  // The present order must be read before Remove_Extra moves the entities away.
  if (change.order) leaving_order = Handles_Of(space);
  std::vector<SpaceChange::Placed> removed;
  EntityList kept = Remove_Extra(space, change.extra, removed);
  std::vector<HandleKey> added;
  added.reserve(change.absent.size());
  // These handles are read first because Insert_Absent moves the entities out of `absent`.
  for (const auto& placed : change.absent) added.push_back(Handle_Of(placed.entity));
  space = Insert_Absent(std::move(kept), change.absent);
  if (change.order) space = Put_In_Order(std::move(space), *change.order);
  // What was taken out becomes absent and what was put in becomes extra; the step now leads the
  // other way.
  change.absent = std::move(removed);
  change.extra = std::move(added);
  change.order = std::move(leaving_order);
}

}  // namespace

bool SpaceChange::Empty() const {
  return absent.empty() && extra.empty() && changed.empty() && !order && !whole;
}

// To be called after the edit: the step returned leads from `after` back to `before`, whose
// contents are used up.
DrawingStep DrawingStep::Between(Drawing&& before, const Drawing& after, std::string caption) {
  DrawingStep step;
  step.caption_ = std::move(caption);
  step.model_ = Space_Between(std::move(before.model_space), after.model_space);
  step.paper_ = Space_Between(std::move(before.paper_space), after.paper_space);
  // Drops the unchanged entities and the moved-from ones that Space_Between left behind.
  before.model_space.clear();
  before.paper_space.clear();
  DrawingTables tables = Take_Tables(before);
  if (!Same_Tables(tables, after)) step.tables_ = std::move(tables);
  step.Count_Bytes();
  return step;
}

// Builds the step while erasing, so no copy of the earlier drawing is needed. Only model space is
// searched; handles not found there are ignored, and if none is found the step is empty.
DrawingStep DrawingStep::Erase(Drawing& drawing, const std::set<HandleKey>& handles, std::string caption) {
  DrawingStep step;
  step.caption_ = std::move(caption);
  const std::vector<HandleKey> erased(handles.begin(), handles.end());
  drawing.model_space = Remove_Extra(drawing.model_space, erased, step.model_.absent);
  step.Count_Bytes();
  return step;
}

// The entity's handle picks which one in model space it replaces. If the handle is unknown or the
// two are equal, the drawing stays as it is and the step is empty.
DrawingStep DrawingStep::Replace(Drawing& drawing, Entity entity, std::string caption) {
  DrawingStep step;
  step.caption_ = std::move(caption);
  for (Entity& current : drawing.model_space) {
    if (Handle_Of(current) != Handle_Of(entity)) continue;
    if (!(current == entity)) {
      std::swap(current, entity);
      // After the swap `entity` holds the former version, which is what undo has to bring back.
      step.model_.changed.push_back(std::move(entity));
    }
    break;
  }
  step.Count_Bytes();
  return step;
}

void DrawingStep::Apply(Drawing& drawing) {
  Apply_Space(model_, drawing.model_space);
  Apply_Space(paper_, drawing.paper_space);
  if (tables_) Swap_Tables(*tables_, drawing);
  // The step now holds the other side of the change, which may be larger or smaller.
  Count_Bytes();
}

bool DrawingStep::Empty() const { return model_.Empty() && paper_.Empty() && !tables_; }

void DrawingStep::Count_Bytes() {
  bytes_ = sizeof(DrawingStep) + Heap_Of(caption_) + Bytes_Of(model_) + Bytes_Of(paper_);
  if (tables_) bytes_ += Heap_Of(*tables_);
}

// ---- history ----

void DrawingHistory::Record(DrawingStep step, bool keep_empty) {
  // An empty step dropped here also leaves the redo steps in place.
  if (step.Empty() && !keep_empty) return;
  // The steps that could be redone start from a state the new edit has replaced, so they go.
  while (steps_.size() > done_) {
    bytes_ -= steps_.back().Bytes();
    steps_.pop_back();
  }
  bytes_ += step.Bytes();
  steps_.push_back(std::move(step));
  done_ = steps_.size();
  ++version_;
  Keep_Budget();
}

bool DrawingHistory::Undo(Drawing& drawing) {
  if (!Can_Undo()) return false;
  DrawingStep& step = steps_[done_ - 1];
  // The size is taken off before Apply and added after it, since applying changes it; otherwise
  // bytes_ would drift from the sum of the steps. Redo does the same.
  bytes_ -= step.Bytes();
  step.Apply(drawing);
  bytes_ += step.Bytes();
  --done_;
  return true;
}

bool DrawingHistory::Redo(Drawing& drawing) {
  if (!Can_Redo()) return false;
  // With three steps, Undo applies index 2 and sets done_ to 2, so the same index is the one to
  // redo.
  DrawingStep& step = steps_[done_];
  bytes_ -= step.Bytes();
  step.Apply(drawing);
  bytes_ += step.Bytes();
  ++done_;
  return true;
}

const std::string& DrawingHistory::Undo_Caption() const {
  // A lasting empty string, so that a reference can be returned when there is nothing to undo.
  static const std::string none;
  return Can_Undo() ? steps_[done_ - 1].Caption() : none;
}

const std::string& DrawingHistory::Redo_Caption() const {
  static const std::string none;
  return Can_Redo() ? steps_[done_].Caption() : none;
}

void DrawingHistory::Set_Budget(std::size_t bytes) {
  budget_ = bytes;
  Keep_Budget();
}

// The oldest undo step goes first; with everything undone, the furthest redo step, so that the
// steps kept still follow each other.
void DrawingHistory::Keep_Budget() {
  // The last remaining step stays even if it alone exceeds the budget. With a budget of 100 and
  // done steps of 60, 50 and 40 bytes, the 60 goes, 90 remain, and done_ falls from 3 to 2.
  while (bytes_ > budget_ && steps_.size() > 1) {
    if (done_ > 0) {
      bytes_ -= steps_.front().Bytes();
      steps_.pop_front();
      --done_;
    } else {
      bytes_ -= steps_.back().Bytes();
      steps_.pop_back();
    }
    ++version_;
  }
}

std::optional<Drawing> DrawingHistory::Take_Origin() {
  std::optional<Drawing> origin = std::move(origin_);
  // Moving from an optional leaves it engaged with a moved-from drawing; the reset makes a second
  // call return nothing.
  origin_.reset();
  return origin;
}

// The slot has the same size for each kind of entity, so a Line costs exactly sizeof(Entity).
std::size_t Bytes_Of(const Entity& entity) { return sizeof(Entity) + Heap_Of(entity); }

std::size_t Bytes_Of(const Drawing& drawing) {
  std::size_t bytes = sizeof(Drawing) + Heap_Of(drawing.model_space) + Heap_Of(drawing.paper_space);
  bytes += Heap_Of(drawing.layers) + Heap_Of(drawing.linetypes) + Heap_Of(drawing.text_styles) +
           Heap_Of(drawing.blocks);
  for (const auto& [name, value] : drawing.environment) bytes += 64 + Heap_Of(name) + Heap_Of(value);
  return bytes;
}

}  // namespace vever::cadhost
