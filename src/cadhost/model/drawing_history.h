#pragma once
// Undo and redo of whole commands. A step keeps only what a command changed: the entities it
// added, erased or changed (found by handle), the draw order when it moved entities, and the
// small tables when they differ. A step is symmetric: applying it swaps what it holds with the
// drawing, so the same call undoes and redoes it.
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cadhost/model/drawing.h"

namespace vever::cadhost {

// What identifies an entity across states of a drawing. Everything outside the model reaches an
// entity's handle through Handle_Of, so a change of the handle's type is made here.
using HandleKey = decltype(EntityProps::handle);
inline const HandleKey& Handle_Of(const Entity& entity) { return Props_Of(entity).handle; }

// Everything of a drawing but its two spaces.
struct DrawingTables {
  std::vector<Layer> layers;
  std::vector<Linetype> linetypes;
  std::vector<TextStyle> text_styles;
  std::vector<BlockDef> blocks;
  std::map<std::string, std::string> environment;
  std::optional<Limits> limits;
  std::string active_layer, active_linetype, active_text_style;
  std::uint64_t next_handle = 0;
  bool operator==(const DrawingTables&) const = default;
};

// The difference of one space between the state it was made from ("the other") and the drawing.
struct SpaceChange {
  struct Placed {
    std::size_t position;  // in the other state
    Entity entity;
  };
  std::vector<Placed> absent;                   // in the other state only, by ascending position
  std::vector<HandleKey> extra;                 // in the drawing only
  std::vector<Entity> changed;                  // the other state's version of entities both hold
  std::optional<std::vector<HandleKey>> order;  // the other state's order, when entities moved
  std::unique_ptr<EntityList> whole;            // the other state itself, for a space whose
                                                // handles are not unique
  bool Empty() const;
};

class DrawingStep {
 public:
  // What turns `after` back into `before`; `before` is consumed.
  static DrawingStep Between(Drawing&& before, const Drawing& after, std::string caption);
  // Erases the model-space entities with these handles from the drawing, as one step.
  static DrawingStep Erase(Drawing& drawing, const std::set<HandleKey>& handles, std::string caption);
  // Puts `entity` in place of the model-space entity with its handle, as one step.
  static DrawingStep Replace(Drawing& drawing, Entity entity, std::string caption);

  // Swaps the step's state with the drawing's: once undoes, twice redoes.
  void Apply(Drawing& drawing);
  bool Empty() const;
  const std::string& Caption() const { return caption_; }
  // Heap and inline bytes the step keeps.
  std::size_t Bytes() const { return bytes_; }

 private:
  void Count_Bytes();

  std::string caption_;
  SpaceChange model_, paper_;
  std::optional<DrawingTables> tables_;
  std::size_t bytes_ = 0;
};

// The steps of one drawing, oldest first, and where undo stands. Steps beyond the budget are
// dropped oldest first; the newest step is always kept.
class DrawingHistory {
 public:
  static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;

  // Drops the steps that were undone. An empty step is kept only when asked: a command that
  // changed nothing is still a step the user can undo, a click that drew nothing is not.
  void Record(DrawingStep step, bool keep_empty = false);
  bool Can_Undo() const { return done_ > 0; }
  bool Can_Redo() const { return done_ < steps_.size(); }
  // false when there is nothing to undo (redo).
  bool Undo(Drawing& drawing);
  bool Redo(Drawing& drawing);
  const std::string& Undo_Caption() const;
  const std::string& Redo_Caption() const;

  std::size_t Count() const { return steps_.size(); }
  std::size_t Done() const { return done_; }
  const DrawingStep& At(std::size_t i) const { return steps_[i]; }
  std::size_t Bytes() const { return bytes_; }
  void Set_Budget(std::size_t bytes);
  // Changes whenever steps are added or dropped (not by undo or redo): views of the list redo
  // themselves then.
  std::size_t Version() const { return version_; }

  // The drawing a document was made with, for a command that made the document itself.
  void Set_Origin(const Drawing& drawing) { origin_ = drawing; }
  std::optional<Drawing> Take_Origin();

 private:
  void Keep_Budget();

  std::deque<DrawingStep> steps_;
  std::size_t done_ = 0;
  std::size_t bytes_ = 0;
  std::size_t budget_ = kDefaultBudget;
  std::size_t version_ = 0;
  std::optional<Drawing> origin_;
};

// Bytes an entity or a drawing holds, inline and on the heap (an estimate that follows strings and
// vectors; allocator overhead not counted).
std::size_t Bytes_Of(const Entity& entity);
std::size_t Bytes_Of(const Drawing& drawing);

}  // namespace vever::cadhost
