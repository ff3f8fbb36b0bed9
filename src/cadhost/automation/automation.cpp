// The entity objects, model space and the utility object.
#include "cadhost/automation/automation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/text_codec.h"
#include "cadhost/automation/host_checks.h"

namespace vever::cadhost {

// ---- any entity ----

Document& EntityObject::Doc() const {
  // A default-made object has a null document, so methods that reach the entity through Doc() or
  // Data() end here with an error instead of following the null pointer.
  if (!doc_) throw Cad_Error("The object is not set: no entity was given");
  return *doc_;
}

// The entity is looked up by handle on each call, starting from the remembered slot, which the
// lookup may correct; that is why slot_ and slot_known_ are mutable. Do not keep the returned
// reference across anything that adds, erases or reorders entities, since it points into the
// drawing's own storage.
Entity& EntityObject::Data() const {
  Entity* entity = Doc().Find_Entity_Data(key_, slot_, slot_known_);
  if (!entity) throw Cad_Error("The entity " + handle_ + " no longer exists in the drawing");
  return *entity;
}

std::string EntityObject::ObjectName() const { return Object_Name_Of(Data()); }

void EntityObject::Delete() {
  // Called only for its check: it throws when the entity is already gone, so the search below does
  // not end silently without a match.
  Data();
  for (EntityList* space : {&Doc().Data().model_space, &Doc().Data().paper_space}) {
    const auto found = std::find_if(space->begin(), space->end(),
                                    [&](const Entity& entity) { return Props_Of(entity).handle == key_; });
    if (found == space->end()) continue;
    space->erase(found);
    return;
  }
}

namespace {
// Visitor for the entity variant. Overload resolution prefers the exact non-template overloads, so
// the template at the end receives only the kinds that have no vertex list.
struct CoordinatesOf {
  std::vector<double> operator()(const LwPolyline& e) const {
    std::vector<double> xy;
    for (const auto& v : e.vertices) xy.insert(xy.end(), {v.p.x, v.p.y});
    return xy;
  }
  std::vector<double> operator()(const Polyline2d& e) const {
    std::vector<double> xyz;
    // Vertices are planar here, so z is written as 0.0 to keep three numbers per vertex: three
    // vertices give nine numbers, where a lightweight polyline gives six.
    for (const auto& v : e.vertices) xyz.insert(xyz.end(), {v.p.x, v.p.y, 0.0});
    return xyz;
  }
  std::vector<double> operator()(const PointEntity& e) const { return {e.location.x, e.location.y, 0.0}; }
  std::vector<double> operator()(const Solid& e) const {
    std::vector<double> xyz;
    for (const auto& c : e.corners) xyz.insert(xyz.end(), {c.x, c.y, 0.0});
    return xyz;
  }
  template <typename Other>
  std::vector<double> operator()(const Other& e) const {
    throw Cad_Error("The entity " + e.props.handle + " has no vertex coordinates");
  }
};
}  // namespace

std::vector<double> EntityObject::Coordinates() const { return std::visit(CoordinatesOf{}, Data()); }

void EntityObject::Layer(const std::string& name) {
  // The entity is fetched before the argument is checked, so a vanished entity is reported ahead
  // of a bad value. The other setters keep the same order.
  auto& entity = Data();
  const auto* layer = Doc().Data().Find_Layer(name);
  if (!layer) throw Cad_Error("The layer \"" + name + "\" does not exist in the drawing");
  // Stores the name as the layer table spells it, not as the caller typed it.
  Props_Of(entity).layer = layer->name;
}

std::string EntityObject::Layer() const { return Props_Of(Data()).layer; }

void EntityObject::color(int aci) {
  auto& entity = Data();
  // Both ends are allowed, as they are the by-block and by-layer values: 0 and 256 pass, -1 and
  // 257 throw.
  if (aci < kColorByBlock || aci > kColorByLayer) {
    throw Cad_Error("The colour number " + std::to_string(aci) + " is not between 0 and 256");
  }
  Props_Of(entity).color = aci;
}

int EntityObject::color() const { return Props_Of(Data()).color; }

void EntityObject::Linetype(const std::string& name) {
  auto& entity = Data();
  Props_Of(entity).linetype = Loaded_Linetype(Doc().Data(), name);
}

std::string EntityObject::Linetype() const { return Props_Of(Data()).linetype; }

void EntityObject::LinetypeScale(double scale) {
  auto& entity = Data();
  Require_Positive(scale, "linetype scale");
  Props_Of(entity).linetype_scale = scale;
}

// The wrapper classes do not check the entity's kind when they are made, so it is checked here on
// each access. get_if gives null when the variant holds another kind, which becomes an error
// naming the handle.
template <typename T>
static T& Get_As(const EntityObject& object, const char* kind) {
  auto* value = std::get_if<T>(&object.Data());
  if (!value) throw Cad_Error("The entity " + object.Handle() + " is not a " + kind);
  return *value;
}

// ---- text ----

Text& TextObject::Get() const { return Get_As<Text>(*this, "text"); }

void TextObject::HorizontalAlignment(int alignment) {
  Text& text = Get();
  if (alignment < 0 || alignment > 5) {
    throw Cad_Error("The horizontal alignment " + std::to_string(alignment) + " is not between 0 and 5");
  }
  // Until an alignment point is given, the text stays where it was placed.
  if (text.halign == HAlign::Left && text.valign == VAlign::Baseline) text.alignment_point = text.insertion;
  // Set only after the test above, which must see the old alignment. Text at (10, 5) given
  // horizontal alignment 1 gets (10, 5) as its alignment point; a later VerticalAlignment(2) finds
  // it no longer left and baseline and leaves the point alone.
  text.halign = static_cast<HAlign>(alignment);
}

void TextObject::VerticalAlignment(int alignment) {
  Text& text = Get();
  if (alignment < 0 || alignment > 3) {
    throw Cad_Error("The vertical alignment " + std::to_string(alignment) + " is not between 0 and 3");
  }
  // Same rule as in HorizontalAlignment. While the text is still left and baseline, this
  // overwrites the alignment point with the insertion point, so a caller must set the alignment
  // first and TextAlignmentPoint afterwards.
  if (text.halign == HAlign::Left && text.valign == VAlign::Baseline) text.alignment_point = text.insertion;
  text.valign = static_cast<VAlign>(alignment);
}

void TextObject::TextAlignmentPoint(Point p) {
  Text& text = Get();
  Require_Point(p, "text alignment point");
  text.alignment_point = p;
}

void TextObject::ScaleFactor(double width_factor) {
  Text& text = Get();
  Require_Positive(width_factor, "width factor");
  text.width_factor = width_factor;
}

void TextObject::StyleName(const std::string& style) {
  Text& text = Get();
  const auto* found = Doc().Data().Find_Text_Style(style);
  if (!found) throw Cad_Error("The text style \"" + style + "\" does not exist in the drawing");
  text.style = found->name;
}

void TextObject::Rotation(double radians) {
  Text& text = Get();
  Require_Finite(radians, "rotation");
  text.rotation = radians;
}

void TextObject::ObliqueAngle(double radians) {
  Text& text = Get();
  Require_Finite(radians, "oblique angle");
  // The limit is about 1.4835 radians. The small slack lets an angle of exactly 85 degrees pass
  // when its conversion to radians rounds slightly upwards.
  if (std::fabs(radians) > 85.0 * std::numbers::pi / 180.0 + 1e-12) {
    throw Cad_Error("The oblique angle must lie between -85 and 85 degrees");
  }
  text.oblique = radians;
}

void TextObject::Height(double height) {
  Text& text = Get();
  Require_Positive(height, "text height");
  text.height = height;
}

// ---- polyline ----

LwPolyline& PolylineObject::Get() const { return Get_As<LwPolyline>(*this, "lightweight polyline"); }

void PolylineObject::SetWidth(int segment, double start_width, double end_width) {
  LwPolyline& polyline = Get();
  // The last vertex is a valid index too: with four vertices, 0 to 3 are accepted, and 3 carries
  // the widths of the closing segment when the polyline is closed.
  if (segment < 0 || static_cast<std::size_t>(segment) >= polyline.vertices.size()) {
    throw Cad_Error("The segment index " + std::to_string(segment) + " is out of range: the polyline has " +
                    std::to_string(polyline.vertices.size()) + " vertices");
  }
  Require_Not_Negative(start_width, "start width");
  Require_Not_Negative(end_width, "end width");
  const auto i = static_cast<std::size_t>(segment);
  // The vertex is copied, changed and written back whole through Set, so its position and other
  // fields stay as they were.
  Vertex vertex = polyline.vertices[i];
  vertex.start_width = start_width;
  vertex.end_width = end_width;
  polyline.vertices.Set(i, vertex);
}

void PolylineObject::Closed(bool closed) { Get().closed = closed; }

// ---- hatch ----

Hatch& HatchObject::Get() const { return Get_As<Hatch>(*this, "hatch"); }

void HatchObject::PatternScale(double scale) {
  Hatch& hatch = Get();
  Require_Positive(scale, "pattern scale");
  // The present angle is passed along with the new scale, because the lines depend on both;
  // PatternAngle does the reverse.
  Restate_Pattern_Lines(hatch, scale, hatch.pattern_angle);
}

void HatchObject::PatternAngle(double radians) {
  Hatch& hatch = Get();
  Require_Finite(radians, "pattern angle");
  Restate_Pattern_Lines(hatch, hatch.pattern_scale, radians);
}

void HatchObject::AppendOuterLoop(const std::vector<EntityObject>& boundary) {
  // Makes sure this is a live hatch before any boundary work; the reference is fetched again
  // further down.
  Get();
  if (boundary.empty()) throw Cad_Error("The hatch boundary is empty");
  // Loops are collected apart from the hatch, so if a later boundary entity is refused the hatch
  // keeps exactly the loops it had.
  std::vector<HatchLoop> loops;
  for (const auto& object : boundary) {
    // The empty handle is tested first because Doc() would throw its own, less specific error for
    // a default-made object. Documents are compared by address.
    if (object.Handle().empty() || &object.Doc() != &Doc()) {
      throw Cad_Error("The hatch boundary names an entity of no drawing or of another drawing");
    }
    loops.push_back(Loop_Of(object.Data()));
  }
  Hatch& hatch = Get();  // the boundary lookups may have re-indexed the drawing
  // Loops are appended, so repeated calls add up and do not replace the earlier boundary.
  hatch.loops.insert(hatch.loops.end(), loops.begin(), loops.end());
}

void HatchObject::Evaluate() {
  Hatch& hatch = Get();
  // AppendOuterLoop has to come before Evaluate, for solid hatches as well.
  if (hatch.loops.empty()) throw Cad_Error("The hatch has no boundary to fill");
  if (hatch.solid) {
    // A solid fill has no line pattern, so lines left over are dropped and no pattern is looked
    // up.
    hatch.pattern_lines.clear();
    return;
  }
  const HatchPattern& pattern = Doc().Hatch_Pattern(hatch.pattern_name);
  Get().pattern_lines = Doc().Scaled_Pattern_Lines(pattern, hatch.pattern_scale, hatch.pattern_angle);
}

// Changes nothing; it only fails if the entity is gone or is not a hatch.
void HatchObject::Update() { Get(); }

BlockRef& BlockRefObject::Get() const { return Get_As<BlockRef>(*this, "block reference"); }

// ---- model space ----

Document& ModelSpaceObject::Doc() const {
  if (!doc_) throw Cad_Error("The object is not set: there is no drawing to add to");
  return *doc_;
}

// Valid only straight after New_Entity has appended to this space: on an empty space, size() - 1
// would wrap round to a huge position.
EntitySlot ModelSpaceObject::Last_Slot() const {
  const Drawing& d = Doc().Data();
  return EntitySlot{paper_, (paper_ ? d.paper_space : d.model_space).size() - 1};
}

// Each Add* checks everything that can fail first, then makes the entity in its place.
TextObject ModelSpaceObject::AddText(const std::string& text, Point insertion, double height) {
  Document& doc = Doc();
  if (text.empty()) throw Cad_Error("A text cannot be empty");
  Require_Point(insertion, "text insertion point");
  Require_Positive(height, "text height");
  std::string handle;
  // New_Entity fills in the handle and stamps the active layer and linetype, leaving the text's
  // own fields to be set here. The reference points into the space, so nothing else may be added
  // before the fields are filled.
  Text& entity = doc.New_Entity<Text>(paper_, handle);
  entity.text = text;
  entity.insertion = insertion;
  // The alignment point starts equal to the insertion point, matching what the alignment setters
  // assume for text that is still left and baseline.
  entity.alignment_point = insertion;
  entity.height = height;
  entity.style = doc.Data().active_text_style;
  // Passing the slot lets the first property set on the new object go straight to the entity
  // without a search by handle.
  return TextObject(&doc, std::move(handle), Last_Slot());
}

PolylineObject ModelSpaceObject::AddLightWeightPolyline(const std::vector<double>& xy) {
  Document& doc = Doc();
  // An even count is also what keeps xy[i + 1] within bounds in both loops below.
  if (xy.size() % 2 != 0) {
    throw Cad_Error("A polyline needs pairs of coordinates, but " + std::to_string(xy.size()) +
                    " numbers were given");
  }
  if (xy.size() < 4) throw Cad_Error("A polyline needs at least two vertices");
  // A separate pass over all the points, so a bad coordinate near the end cannot leave a
  // half-filled polyline in the drawing.
  for (std::size_t i = 0; i < xy.size(); i += 2) Require_Point({xy[i], xy[i + 1]}, "polyline vertex");
  std::string handle;
  LwPolyline& entity = doc.New_Entity<LwPolyline>(paper_, handle);
  entity.vertices.reserve(xy.size() / 2);
  for (std::size_t i = 0; i < xy.size(); i += 2) entity.vertices.push_back(Vertex{{xy[i], xy[i + 1]}});
  return PolylineObject(&doc, std::move(handle), Last_Slot());
}

BlockRefObject ModelSpaceObject::InsertBlock(Point insertion, const std::string& path, double x_scale,
                                             double y_scale, double z_scale, double rotation) {
  Document& doc = Doc();
  Require_Point(insertion, "block insertion point");
  for (double scale : {x_scale, y_scale, z_scale}) {
    Require_Finite(scale, "block scale factor");
    // Only zero is refused; negative factors pass, and they mirror the block.
    if (scale == 0) throw Cad_Error("A block scale factor cannot be zero");
  }
  Require_Finite(rotation, "block rotation");
  // The import can fail, so it comes before the entity is made; otherwise a reference without its
  // block would stay in the space.
  std::string block_name = doc.Import_Block(path);
  std::string handle;
  BlockRef& entity = doc.New_Entity<BlockRef>(paper_, handle);
  entity.block_name = block_name;
  entity.insertion = insertion;
  entity.x_scale = x_scale;
  entity.y_scale = y_scale;
  entity.z_scale = z_scale;
  entity.rotation = rotation;
  return BlockRefObject(&doc, std::move(handle), Last_Slot());
}

HatchObject ModelSpaceObject::AddHatch(int pattern_type, const std::string& pattern_name, bool associative) {
  Document& doc = Doc();
  // The number is checked for range but not stored: the pattern type kept in the hatch follows
  // from the name, below.
  if (pattern_type < 0 || pattern_type > 2) {
    throw Cad_Error("The hatch pattern type " + std::to_string(pattern_type) + " is not 0, 1 or 2");
  }
  if (pattern_name.empty()) throw Cad_Error("A hatch needs a pattern name");
  const bool solid = base::Equal_Ignoring_Case(pattern_name, "SOLID");
  // Null exactly when the fill is solid, which has no pattern file to look up; the non-solid
  // branch relies on this when it dereferences the pointer.
  const HatchPattern* pattern = solid ? nullptr : &doc.Hatch_Pattern(pattern_name);
  std::string handle;
  Hatch& entity = doc.New_Entity<Hatch>(paper_, handle);
  entity.associative = associative;
  if (solid) {
    entity.pattern_name = "SOLID";
    entity.solid = true;
    entity.pattern_type = PatternType::Predefined;
  } else {
    entity.pattern_name = pattern->name;
    // Patterns come from .pat files of our support path, which CAD programs call custom.
    entity.pattern_type = PatternType::Custom;
    // Made for the scale and angle a new hatch starts with; PatternScale and PatternAngle restate
    // the lines when either changes.
    entity.pattern_lines = doc.Scaled_Pattern_Lines(*pattern, entity.pattern_scale, entity.pattern_angle);
  }
  return HatchObject(&doc, std::move(handle), Last_Slot());
}

int ModelSpaceObject::Count() const {
  const Drawing& d = Doc().Data();
  return static_cast<int>(paper_ ? d.paper_space.size() : d.model_space.size());
}

EntityObject ModelSpaceObject::Item(int index) const {
  Document& doc = Doc();
  const auto& space = paper_ ? doc.Data().paper_space : doc.Data().model_space;
  if (index < 0 || static_cast<std::size_t>(index) >= space.size()) {
    throw Cad_Error("There is no entity number " + std::to_string(index));
  }
  // The slot is right at this moment and serves as a first guess later; the handle still
  // identifies the entity if others are erased and positions shift.
  return EntityObject(&doc, Props_Of(space[static_cast<std::size_t>(index)]).handle.str(),
                      EntitySlot{paper_, static_cast<std::size_t>(index)});
}

// ---- utility ----

namespace {
// Shared by both picks, so that a missing drawing and a missing pick source are reported as
// different errors.
PickSource& Pick_Source_Of(Document* doc) {
  if (!doc) throw Cad_Error("The object is not set: there is no drawing to pick in");
  PickSource* source = doc->App().Pick_Source();
  if (!source) throw Cad_Error("Nothing can be picked: the CAD host has no window or pick script");
  return *source;
}
}  // namespace

Point UtilityObject::GetPoint(const std::string& prompt) {
  const auto picked = Pick_Source_Of(doc_).Pick_Point(prompt);
  if (!picked) throw Cad_Error("The pick was cancelled");
  Require_Point(*picked, "picked point");
  return *picked;
}

EntityObject UtilityObject::GetEntity(Point& picked_point, const std::string& prompt) {
  // Pick_Source_Of runs before the argument doc_->Data() is evaluated, so its null check also
  // protects that access.
  const auto picked = Pick_Source_Of(doc_).Pick_Entity(prompt, doc_->Data());
  if (!picked) throw Cad_Error("The pick was cancelled");
  // A miss has its own exception type, so a caller can tell it from a cancelled pick and, for
  // instance, ask again.
  if (picked->handle.empty()) throw PickMissed("The pick found no entity");
  // Find_Entity gives a model-space position, so the picked entity must lie in model space.
  if (doc_->Find_Entity(picked->handle) < 0) {
    throw Cad_Error("The picked entity " + picked->handle + " is not in the drawing");
  }
  // Written only after the checks have passed; when the pick fails, the caller's point keeps its
  // old value.
  picked_point = picked->point;
  // No slot is known here, so the first access searches by handle and then remembers the place.
  return EntityObject(doc_, picked->handle);
}

// ---- text style ----

TextStyle& TextStyleObject::Style() const {
  if (!doc_) throw Cad_Error("The object is not set: no text style was given");
  // The object holds a name and not a pointer, so it stays usable when the style table grows and
  // its elements move. Letter case is ignored.
  for (auto& style : doc_->Data().text_styles) {
    if (base::Equal_Ignoring_Case(style.name, name_)) return style;
  }
  throw Cad_Error("The text style \"" + name_ + "\" no longer exists in the drawing");
}

void TextStyleObject::fontFile(const std::string& file) {
  TextStyle& style = Style();
  if (file.empty()) throw Cad_Error("A font file name cannot be empty");
  style.font_file = file;
}

std::string TextStyleObject::fontFile() const { return Style().font_file; }

// ---- selection set ----

SelectionSetData& SelectionSet::Set() const {
  if (!doc_) throw Cad_Error("The object is not set: no selection set was given");
  // Looked up by name on each use, which is how an object kept after Delete comes to fail.
  for (auto& set : doc_->selection_sets) {
    if (base::Equal_Ignoring_Case(set.name, name_)) return set;
  }
  throw Cad_Error("The selection set \"" + name_ + "\" does not exist");
}

void SelectionSet::AddItems(const std::vector<EntityObject>& items) {
  SelectionSetData& set = Set();
  // All items are checked and their handles gathered before the set is touched, so one refused
  // item leaves the set unchanged.
  std::vector<std::string> handles;
  for (const auto& item : items) {
    if (item.Handle().empty() || &item.Doc() != doc_) {
      throw Cad_Error("A selection set takes only entities of its own drawing");
    }
    // Called for its check alone: it throws if the entity has been erased.
    item.Data();
    handles.push_back(item.Handle());
  }
  for (auto& handle : handles) {
    // Handles added in this same loop are searched too, so a set holding A that is given A, B, B
    // ends up as A, B.
    if (std::find(set.handles.begin(), set.handles.end(), handle) == set.handles.end()) {
      set.handles.push_back(std::move(handle));
    }
  }
}

void SelectionSet::Highlight(bool on) { Set().highlighted = on; }

void SelectionSet::Delete() {
  // Fails for a set already deleted, where the erase below would quietly do nothing. Only the set
  // goes; its entities stay in the drawing.
  Set();
  auto& sets = doc_->selection_sets;
  std::erase_if(sets, [&](const SelectionSetData& s) { return base::Equal_Ignoring_Case(s.name, name_); });
}

// Counts stored handles. Erasing an entity through EntityObject::Delete does not take its handle
// out of the sets, so it is still counted.
int SelectionSet::Count() const { return static_cast<int>(Set().handles.size()); }

EntityObject SelectionSet::Item(int index) const {
  const SelectionSetData& set = Set();
  if (index < 0 || static_cast<std::size_t>(index) >= set.handles.size()) {
    throw Cad_Error("The selection set \"" + name_ + "\" has no item number " + std::to_string(index));
  }
  // The entity is not looked up here; if it was erased after being added, the error comes when the
  // returned object is first used.
  return EntityObject(doc_, set.handles[static_cast<std::size_t>(index)]);
}

}  // namespace vever::cadhost
