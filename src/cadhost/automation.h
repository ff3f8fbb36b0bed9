#pragma once
// The automation objects the drawing commands call, named as the CAD program names them
// (AddText, SetWidth, HorizontalAlignment, ...). They edit a Drawing and fail as a CAD program
// does, by throwing Cad_Error. Property setters take the value; getters take nothing.
#include <memory>
#include <string>
#include <vector>

#include "cadhost/cad_error.h"
#include "cadhost/drawing.h"
#include "cadhost/pick_source.h"

namespace vever::cadhost {

class Document;

// A handle to one entity of a document (model space, or a selection); a default one refers to
// nothing and every use of it fails.
class EntityObject {
 public:
  EntityObject() = default;
  EntityObject(Document* doc, std::string handle) : doc_(doc), handle_(std::move(handle)) {}

  const std::string& Handle() const { return handle_; }
  std::string ObjectName() const;
  std::vector<double> Coordinates() const;   // flat x, y list of the vertices
  void Layer(const std::string& name);       // fails for a layer the drawing lacks
  std::string Layer() const;
  void color(int aci);
  int color() const;
  void Linetype(const std::string& name);    // fails for a linetype not loaded
  void LinetypeScale(double scale);

  Entity& Data() const;                      // fails when the entity no longer exists
  Document& Doc() const;

 protected:
  Document* doc_ = nullptr;
  std::string handle_;
};

class TextObject : public EntityObject {
 public:
  using EntityObject::EntityObject;
  void HorizontalAlignment(int alignment);   // 0 left, 1 centred, 2 right, 4 middle
  void VerticalAlignment(int alignment);
  void TextAlignmentPoint(Point p);
  void ScaleFactor(double width_factor);
  void StyleName(const std::string& style);  // fails for a style the drawing lacks
  void Rotation(double radians);
  void ObliqueAngle(double radians);
  void Height(double height);
  Text& Get() const;
};

class PolylineObject : public EntityObject {
 public:
  using EntityObject::EntityObject;
  void SetWidth(int segment, double start_width, double end_width);  // fails out of range
  void Closed(bool closed);
  LwPolyline& Get() const;
};

class HatchObject : public EntityObject {
 public:
  using EntityObject::EntityObject;
  void PatternScale(double scale);
  void PatternAngle(double radians);
  void AppendOuterLoop(const std::vector<EntityObject>& boundary);  // closed polylines
  void Evaluate();                           // computes the pattern lines; fails without a pattern
  void Update();
  Hatch& Get() const;
};

class BlockRefObject : public EntityObject {
 public:
  using EntityObject::EntityObject;
  BlockRef& Get() const;
};

class ModelSpaceObject {
 public:
  ModelSpaceObject() = default;
  explicit ModelSpaceObject(Document* doc) : doc_(doc) {}
  explicit operator bool() const { return doc_ != nullptr; }

  TextObject AddText(const std::string& text, Point insertion, double height);  // fails when empty
  PolylineObject AddLightWeightPolyline(const std::vector<double>& xy);        // >= 2 vertices
  // The block is read from the file (DXF; or the same name with ".dxf") unless already defined.
  BlockRefObject InsertBlock(Point insertion, const std::string& path, double x_scale, double y_scale,
                             double z_scale, double rotation);
  // The pattern is looked up on the support path; fails when found nowhere.
  HatchObject AddHatch(int pattern_type, const std::string& pattern_name, bool associative);
  int Count() const;
  EntityObject Item(int index) const;

 private:
  Document* doc_ = nullptr;
};

class UtilityObject {
 public:
  UtilityObject() = default;
  explicit UtilityObject(Document* doc) : doc_(doc) {}
  Point GetPoint(const std::string& prompt);                       // fails when cancelled
  EntityObject GetEntity(Point& picked_point, const std::string& prompt);  // fails when cancelled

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
  TextStyleObject(Document* doc, std::string name) : doc_(doc), name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  void fontFile(const std::string& file);
  std::string fontFile() const;

 private:
  Document* doc_;
  std::string name_;
};

class SelectionSet {
 public:
  SelectionSet(Document* doc, std::string name) : doc_(doc), name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  void AddItems(const std::vector<EntityObject>& items);
  void Highlight(bool on);
  void Delete();
  int Count() const;

 private:
  Document* doc_;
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
  LayerObject Add(const std::string& name);                // the new or existing layer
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
  // Reads the definition from the .lin file found on the support path; fails when absent.
  void Load(const std::string& name, const std::string& file);

 private:
  Document* doc_;
};

class TextStylesCollection {
 public:
  explicit TextStylesCollection(Document* doc) : doc_(doc) {}
  TextStyleObject Add(const std::string& name);            // the new or existing style
  int Count() const;
  TextStyleObject Item(int index) const;

 private:
  Document* doc_;
};

class SelectionSetsCollection {
 public:
  explicit SelectionSetsCollection(Document* doc) : doc_(doc) {}
  SelectionSet Add(const std::string& name);               // fails when the name is in use
  SelectionSet Item(const std::string& name) const;        // fails when absent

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

  ModelSpaceObject ModelSpace() { return ModelSpaceObject(this); }
  ModelSpaceObject PaperSpace() { return ModelSpaceObject(this); }
  UtilityObject Utility() { return UtilityObject(this); }
  LayersCollection Layers() { return LayersCollection(this); }
  LinetypesCollection Linetypes() { return LinetypesCollection(this); }
  TextStylesCollection TextStyles() { return TextStylesCollection(this); }
  SelectionSetsCollection SelectionSets() { return SelectionSetsCollection(this); }

  void ActiveLayer(const LayerObject& layer);                  // fails for a missing layer
  LayerObject ActiveLayer() const;
  void ActiveLinetype(const LinetypeObject& linetype);         // fails when not loaded
  LinetypeObject ActiveLinetype() const;
  void ActiveTextStyle(const TextStyleObject& style);
  TextStyleObject ActiveTextStyle();

  // Understands (setenv "NAME" "VALUE") followed by a carriage return.
  void SendCommand(const std::string& command_line);

  // Model-space position of an entity by handle; -1 when absent.
  int Find_Entity(const std::string& handle) const;

  // Selection sets by name, each a list of entity handles.
  std::vector<std::pair<std::string, std::vector<std::string>>> selection_sets;

 private:
  Application* app_;
  std::string name_;
  std::string path_;
  Drawing drawing_;
};

class DocumentsCollection {
 public:
  explicit DocumentsCollection(Application* app) : app_(app) {}
  int Count() const;
  Document& Add(const std::string& template_name);         // a new drawing, made active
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
  Document& ActiveDocument();                                 // fails when no drawing is open
  bool Has_Active_Document() const { return active_ >= 0; }
  void Activate(Document& doc);
  Document& Adopt_Document(std::unique_ptr<Document> doc);     // e.g. one read from DXF, made active
  std::vector<std::unique_ptr<Document>>& Document_List() { return documents_; }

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
};

// What Open_Cad_Session attaches to, or starts: the headless host of the command line and the
// tests, or the drawing window. Both fail with Cad_Error.
class CadHost {
 public:
  virtual ~CadHost() = default;
  virtual Application& Attach() = 0;
  virtual Application& Start() = 0;
};

// In-process host without a window. With `unavailable` set, attaching and starting both fail.
class HeadlessHost : public CadHost {
 public:
  Application& Attach() override;
  Application& Start() override;
  void Set_Unavailable(bool unavailable) { unavailable_ = unavailable; }
  Application* Running() const { return app_.get(); }

 private:
  std::unique_ptr<Application> app_;
  bool unavailable_ = false;
};

}  // namespace vever::cadhost
