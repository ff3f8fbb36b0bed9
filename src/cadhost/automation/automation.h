#pragma once
// The automation objects the drawing commands call, named as the CAD program names them
// (AddText, SetWidth, HorizontalAlignment, ...). They edit a Drawing and fail as a CAD program
// does, by throwing Cad_Error. Property setters take the value; getters take nothing.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cadhost/automation/pick_source.h"
#include "cadhost/model/cad_error.h"
#include "cadhost/model/drawing.h"
#include "cadhost/model/drawing_history.h"
#include "cadhost/support/support_files.h"

namespace vever::cadhost {

class Document;

// Where an entity of a document lies: its space and its position there.
struct EntitySlot {
  bool paper = false;
  std::size_t position = 0;
};

// A handle to one entity of a document (model or paper space); a default one refers to nothing
// and every use of it fails. Values that are not finite numbers are refused everywhere. It
// remembers where it last found its entity, so a property set reaches the entity directly while
// nothing has moved it.
class EntityObject {
 public:
  EntityObject() = default;
  EntityObject(Document* doc, std::string handle) : doc_(doc), handle_(std::move(handle)), key_(handle_) {}
  EntityObject(Document* doc, std::string handle, EntitySlot slot)
      : doc_(doc), handle_(std::move(handle)), key_(handle_), slot_(slot), slot_known_(true) {}

  const std::string& Handle() const { return handle_; }
  std::string ObjectName() const;
  // Flat list of the vertices: x, y for a lightweight polyline; x, y, z for a 2D polyline, a
  // point or a solid. Fails for entities without vertices.
  std::vector<double> Coordinates() const;
  void Layer(const std::string& name);  // fails for a layer the drawing lacks
  std::string Layer() const;
  void color(int aci);  // 0 to 256
  int color() const;
  void Linetype(const std::string& name);  // fails for a linetype not loaded
  std::string Linetype() const;
  void LinetypeScale(double scale);  // > 0

  Entity& Data() const;  // fails when the entity no longer exists
  Document& Doc() const;
  // Removes the entity from its space; fails when it no longer exists.
  void Delete();

 protected:
  Document* doc_ = nullptr;
  std::string handle_;
  EntityHandle key_;  // handle_ as entities hold it
  mutable EntitySlot slot_;
  mutable bool slot_known_ = false;
};

class TextObject : public EntityObject {
 public:
  using EntityObject::EntityObject;
  void HorizontalAlignment(int alignment);  // 0 left, 1 centred, 2 right, 3 aligned, 4 middle, 5 fit
  void VerticalAlignment(int alignment);    // 0 baseline, 1 bottom, 2 middle, 3 top
  void TextAlignmentPoint(Point p);
  void ScaleFactor(double width_factor);     // > 0
  void StyleName(const std::string& style);  // fails for a style the drawing lacks
  void Rotation(double radians);
  void ObliqueAngle(double radians);  // within +-85 degrees
  void Height(double height);         // > 0
  Text& Get() const;
};

class PolylineObject : public EntityObject {
 public:
  using EntityObject::EntityObject;
  // Widths are kept per vertex, so the index runs over the vertices; fails out of range.
  void SetWidth(int segment, double start_width, double end_width);
  void Closed(bool closed);
  LwPolyline& Get() const;
};

class HatchObject : public EntityObject {
 public:
  using EntityObject::EntityObject;
  void PatternScale(double scale);  // > 0
  void PatternAngle(double radians);
  // Each boundary entity is a polyline closed by its flag or by ending where it starts; each
  // becomes one loop.
  void AppendOuterLoop(const std::vector<EntityObject>& boundary);
  // Computes the pattern lines for the current scale and angle; fails without a boundary or
  // when the pattern is found nowhere on the support path.
  void Evaluate();
  void Update();
  Hatch& Get() const;
};

class BlockRefObject : public EntityObject {
 public:
  using EntityObject::EntityObject;
  BlockRef& Get() const;
};

// Model space, or paper space when made with `paper` set.
class ModelSpaceObject {
 public:
  ModelSpaceObject() = default;
  explicit ModelSpaceObject(Document* doc, bool paper = false) : doc_(doc), paper_(paper) {}
  explicit operator bool() const { return doc_ != nullptr; }
  bool Is_Paper_Space() const { return paper_; }

  TextObject AddText(const std::string& text, Point insertion, double height);  // fails when empty
  PolylineObject AddLightWeightPolyline(const std::vector<double>& xy);         // >= 2 vertices
  // The block is read from the file (DXF; or the same name with ".dxf") unless already defined;
  // scale factors must not be zero.
  BlockRefObject InsertBlock(Point insertion, const std::string& path, double x_scale, double y_scale,
                             double z_scale, double rotation);
  // The pattern is looked up on the support path ("SOLID" is built in); fails when found nowhere.
  HatchObject AddHatch(int pattern_type, const std::string& pattern_name, bool associative);
  int Count() const;
  EntityObject Item(int index) const;

 private:
  // Where the entity last added to this space lies.
  EntitySlot Last_Slot() const;
  Document& Doc() const;

  Document* doc_ = nullptr;
  bool paper_ = false;
};

class UtilityObject {
 public:
  UtilityObject() = default;
  explicit UtilityObject(Document* doc) : doc_(doc) {}
  Point GetPoint(const std::string& prompt);  // fails when cancelled
  // Fails when cancelled; throws PickMissed when the pick found no entity.
  EntityObject GetEntity(Point& picked_point, const std::string& prompt);

 private:
  Document* doc_ = nullptr;
};

struct LayerObject {
  std::string Name;
};
struct LinetypeObject {
  std::string Name;
};

class TextStyleObject {
 public:
  TextStyleObject() = default;
  TextStyleObject(Document* doc, std::string name) : doc_(doc), name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  void fontFile(const std::string& file);
  std::string fontFile() const;

 private:
  TextStyle& Style() const;

  Document* doc_ = nullptr;
  std::string name_;
};

struct SelectionSetData {
  std::string name;
  std::vector<std::string> handles;
  bool highlighted = false;
};

// A named selection set of the document; every use after Delete fails.
class SelectionSet {
 public:
  SelectionSet() = default;
  SelectionSet(Document* doc, std::string name) : doc_(doc), name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  void AddItems(const std::vector<EntityObject>& items);  // entities of this document
  void Highlight(bool on);
  void Delete();
  int Count() const;
  EntityObject Item(int index) const;

 private:
  SelectionSetData& Set() const;

  Document* doc_ = nullptr;
  std::string name_;
};

class PreferencesObject {
 public:
  // Folders searched, in order, for hatch patterns (.pat), linetype files (.lin) and templates.
  std::vector<std::string> support_paths;
};

class LayersCollection {
 public:
  explicit LayersCollection(Document* doc) : doc_(doc) {}
  // The new or existing layer; fails for an empty name or one with <>/\":;?*|=` in it.
  LayerObject Add(const std::string& name);
  int Count() const;
  LayerObject Item(int index) const;

 private:
  Document* doc_;
};

class LinetypesCollection {
 public:
  explicit LinetypesCollection(Document* doc) : doc_(doc) {}
  int Count() const;
  LinetypeObject Item(int index) const;
  // Reads the definition from the .lin file (the path itself, else found on the support path);
  // fails when the file or the name in it is absent, or the name is loaded already.
  void Load(const std::string& name, const std::string& file);

 private:
  Document* doc_;
};

class TextStylesCollection {
 public:
  explicit TextStylesCollection(Document* doc) : doc_(doc) {}
  TextStyleObject Add(const std::string& name);  // the new or existing style
  int Count() const;
  TextStyleObject Item(int index) const;

 private:
  Document* doc_;
};

class SelectionSetsCollection {
 public:
  explicit SelectionSetsCollection(Document* doc) : doc_(doc) {}
  SelectionSet Add(const std::string& name);         // fails when the name is in use
  SelectionSet Item(const std::string& name) const;  // fails when absent
  int Count() const;

 private:
  Document* doc_;
};

class Application;

class Document {
 public:
  Document(Application* app, std::string name);

  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }
  void Set_Path(std::string path) { path_ = std::move(path); }
  void Set_Name(std::string name) { name_ = std::move(name); }

  Drawing& Data() { return drawing_; }
  const Drawing& Data() const { return drawing_; }
  Application& App() const { return *app_; }
  // The undo and redo steps of this drawing.
  DrawingHistory& History() { return history_; }

  ModelSpaceObject ModelSpace() { return ModelSpaceObject(this); }
  ModelSpaceObject PaperSpace() { return ModelSpaceObject(this, true); }
  UtilityObject Utility() { return UtilityObject(this); }
  LayersCollection Layers() { return LayersCollection(this); }
  LinetypesCollection Linetypes() { return LinetypesCollection(this); }
  TextStylesCollection TextStyles() { return TextStylesCollection(this); }
  SelectionSetsCollection SelectionSets() { return SelectionSetsCollection(this); }

  void ActiveLayer(const LayerObject& layer);  // fails for a missing layer
  LayerObject ActiveLayer() const;
  void ActiveLinetype(const LinetypeObject& linetype);  // fails when not loaded
  LinetypeObject ActiveLinetype() const;
  void ActiveTextStyle(const TextStyleObject& style);
  TextStyleObject ActiveTextStyle();

  // Runs each command ended by a carriage return (or line feed); understands
  // (setenv "NAME" "VALUE") and keeps the value in the drawing's environment. Other commands are
  // ignored, as a command line shows "unknown command" without failing the caller.
  void SendCommand(const std::string& command_line);

  // Model-space position of an entity by handle; -1 when absent.
  int Find_Entity(const std::string& handle) const;
  // The entity of model or paper space with that handle; nullptr when absent. Found through an
  // index that follows changes made to Data() directly. With a slot, the entity there is tried
  // first, and the slot is set to where the entity was found.
  Entity* Find_Entity_Data(const std::string& handle);
  Entity* Find_Entity_Data(EntityHandle handle, EntitySlot& slot, bool& slot_known);
  // Gives the entity a new handle, adds it to model or paper space and returns the handle.
  std::string Add_Entity(Entity entity, bool paper_space);
  // A new entity of type T made in its place at the end of model or paper space, with a new handle
  // (also set in `handle`) and the active layer and linetype, for the caller to fill in.
  template <typename T>
  T& New_Entity(bool paper_space, std::string& handle) {
    const EntityHandle given = Take_Handle();
    T& made = *std::get_if<T>(&Space(paper_space).emplace_back(std::in_place_type<T>));
    Stamp(made.props, given);
    handle = given.str();
    return made;
  }
  // Draw order, kept as the order of model space so that every DXF reader shows it: an entity
  // sent to the back goes beneath every entity not sent there, those sent there keep their order
  // among themselves. The move waits for Settle_Draw_Order, which makes it for all of them in one
  // pass; a handle that names no model-space entity is ignored.
  void Send_To_Back(const std::string& handle);
  void Settle_Draw_Order();

  // The hatch pattern of that name from name + ".pat" on the support path ("SOLID" has none);
  // read once per document. Fails when found nowhere.
  const HatchPattern& Hatch_Pattern(const std::string& name);
  // The lines of a pattern Hatch_Pattern gave for a hatch of this scale and angle (radians), made
  // once per document and shared by every hatch that asks for the same.
  PatternLines Scaled_Pattern_Lines(const HatchPattern& pattern, double scale, double angle);
  // The block of a drawing file, defined from the file unless the document has it; its name.
  std::string Import_Block(const std::string& path);
  // The support search path of the application (empty without one).
  const std::vector<std::string>& Support_Paths() const;

  std::vector<SelectionSetData> selection_sets;

  // A drawing of its own for part `part` (0, 1, ...) of a drawing split into parts made on other
  // threads: this document's tables, blocks and settings as they stand, empty spaces, and handles
  // from a range of its own. Nothing of it refers back to this document but the application.
  std::unique_ptr<Document> Branch(int part);
  // Whether the branch's additions can be taken as if they had been drawn here: a table entry
  // whose name differs from one here only in letter case, a block of a name here with other
  // entities, or a change to the active names, environment, limits or selection sets cannot.
  bool Can_Take_Branch(const Document& branch) const;
  // Takes the branches in the order of their parts, as long as Can_Take_Branch says so: their
  // entities (in their order, after those here, with the handles they would have been given
  // here), new table entries and blocks, and what they sent to the back; the entities moved on up
  // to `threads` threads. Gives how many were taken; a branch taken is left empty.
  std::size_t Take_Branches(const std::vector<Document*>& branches, int threads = 1);

 private:
  friend class Application;
  // Where a branch started: what it held of its document, and its first handle.
  struct BranchOrigin {
    std::size_t layers = 0, linetypes = 0, text_styles = 0, blocks = 0;
    std::uint64_t first_handle = 0;
  };
  std::optional<BranchOrigin> branch_origin_;
  // The handles here of the branch's handles, from its first one (0: one never given here).
  std::vector<std::uint64_t> Take_Branch_Tables(Document& branch);
  EntityList& Space(bool paper) { return paper ? drawing_.paper_space : drawing_.model_space; }
  const EntityList& Space(bool paper) const { return paper ? drawing_.paper_space : drawing_.model_space; }
  bool Holds(EntitySlot slot, EntityHandle handle) const;
  std::optional<EntitySlot> Lookup(EntityHandle handle) const;
  void Follow_Tail() const;
  void Rebuild_Index() const;
  EntityHandle Take_Handle();
  void Stamp(EntityProps& props, EntityHandle handle);

  Application* app_;
  std::string name_;
  std::string path_;
  Drawing drawing_;
  DrawingHistory history_;
  // Handle value to place, built on the first lookup that needs it; then kept up with appends.
  mutable std::unordered_map<std::uint64_t, EntitySlot> index_;
  mutable bool index_built_ = false;
  // How far each space has been seen (for the index and the highest handle), and which storage.
  mutable std::size_t seen_model_ = 0;
  mutable std::size_t seen_paper_ = 0;
  mutable std::uint64_t seen_model_storage_ = 0;
  mutable std::uint64_t seen_paper_storage_ = 0;
  mutable std::uint64_t highest_handle_ = 0;
  // The active layer and linetype as a new entity takes them, kept while they stay active.
  TableName active_layer_name_;
  TableName active_linetype_name_;
  std::map<std::string, HatchPattern> patterns_;  // by upper-cased name
  std::map<std::tuple<const HatchPattern*, double, double>, PatternLines> scaled_patterns_;
  std::unordered_set<std::uint64_t> sent_back_;  // handle values
  bool draw_order_settled_ = true;
};

class DocumentsCollection {
 public:
  explicit DocumentsCollection(Application* app) : app_(app) {}
  int Count() const;
  // A new drawing "Drawing<N>.dwg" from the template, made active. The template is read when it
  // holds DXF (also as the same name with ".dxf") on the support path; "acad.dwt" is the empty
  // drawing when there is none. Fails for any other template found nowhere.
  Document& Add(const std::string& template_name);
  Document& Item(int index) const;

 private:
  Application* app_;
};

class Application {
 public:
  Application();
  ~Application();

  std::string Caption() const { return caption_; }
  void Set_Caption(std::string caption) { caption_ = std::move(caption); }
  void Visible(bool visible) { visible_ = visible; }
  bool Visible() const { return visible_; }

  DocumentsCollection Documents() { return DocumentsCollection(this); }
  Document& ActiveDocument();  // fails when no drawing is open
  bool Has_Active_Document() const { return active_ >= 0; }
  void Activate(Document& doc);                             // fails for a document of another application
  Document& Adopt_Document(std::unique_ptr<Document> doc);  // e.g. one read from DXF, made active
  std::vector<std::unique_ptr<Document>>& Document_List() { return documents_; }
  int Next_Drawing_Number() { return ++drawings_made_; }

  PreferencesObject& Preferences() { return preferences_; }

  void Set_Pick_Source(PickSource* source) { pick_source_ = source; }
  PickSource* Pick_Source() const { return pick_source_; }

 private:
  std::string caption_ = "Vever CAD";
  bool visible_ = false;
  std::vector<std::unique_ptr<Document>> documents_;
  int active_ = -1;
  PreferencesObject preferences_;
  PickSource* pick_source_ = nullptr;
  int drawings_made_ = 0;
};

// What Open_Cad_Session attaches to, or starts: the headless host of the command line and the
// tests, or the drawing window. Both fail with Cad_Error.
class CadHost {
 public:
  virtual ~CadHost() = default;
  virtual Application& Attach() = 0;
  virtual Application& Start() = 0;
  // The application when one runs, without attaching or starting; null otherwise.
  virtual Application* Running() const { return nullptr; }
};

// In-process host without a window. Attach fails until Start has run; a started application has
// one empty drawing from "acad.dwt", the support path and the pick source set here. Starting again
// gives the running application. With `unavailable` set, attaching and starting both fail.
class HeadlessHost : public CadHost {
 public:
  Application& Attach() override;
  Application& Start() override;
  void Set_Unavailable(bool unavailable) { unavailable_ = unavailable; }
  void Set_Support_Paths(std::vector<std::string> paths);
  void Set_Pick_Source(PickSource* source);
  Application* Running() const override { return app_.get(); }
  int Start_Count() const { return starts_; }
  // Hands the running application to the process: it is never destroyed, so a program about to
  // exit does not spend its last moments freeing a large drawing entity by entity.
  void Keep_Until_Exit();

 private:
  std::unique_ptr<Application> app_;
  std::vector<std::string> support_paths_;
  PickSource* pick_source_ = nullptr;
  bool unavailable_ = false;
  int starts_ = 0;
};

}  // namespace vever::cadhost
