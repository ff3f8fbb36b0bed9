// The document, its collections, the application and the headless host.
#include <algorithm>
#include <string_view>

#include "base/file_lookup.h"
#include "base/text_codec.h"
#include "cadhost/automation/automation.h"
#include "cadhost/automation/host_checks.h"
#include "cadhost/dxf/dxf_handles.h"
#include "cadhost/support/support_lookup.h"

namespace vever::cadhost {

namespace {
// Turns a null document into a Cad_Error; the collections go through it before they touch any
// data.
Document& Require_Doc(Document* doc) {
  if (!doc) throw Cad_Error("The object is not set: there is no drawing");
  return *doc;
}

// Accepts 0 to size - 1. The sign is tested before the cast, which would turn -1 into a huge
// number. The Item methods call it before they index.
template <typename Table>
void Require_Index(const Table& table, int index, const char* what) {
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
    throw Cad_Error(std::string("There is no ") + what + " number " + std::to_string(index));
  }
}
}  // namespace

// ---- layers, linetypes, text styles, selection sets ----

LayerObject LayersCollection::Add(const std::string& name) {
  Drawing& drawing = Require_Doc(doc_).Data();
  if (name.empty()) throw Cad_Error("A layer name cannot be empty");
  if (name.find_first_of("<>/\\\":;?*|=`") != std::string::npos) {
    throw Cad_Error("The layer name \"" + name + "\" contains a character that names cannot hold");
  }
  // Adding a layer that exists is no error: the result carries the stored spelling and the layer
  // keeps its properties.
  if (const auto* layer = drawing.Find_Layer(name)) return {layer->name};
  drawing.layers.push_back(cadhost::Layer{name, 7, "Continuous"});
  return {name};
}

int LayersCollection::Count() const { return static_cast<int>(Require_Doc(doc_).Data().layers.size()); }

LayerObject LayersCollection::Item(int index) const {
  const auto& layers = Require_Doc(doc_).Data().layers;
  Require_Index(layers, index, "layer");
  return {layers[static_cast<std::size_t>(index)].name};
}

int LinetypesCollection::Count() const { return static_cast<int>(Require_Doc(doc_).Data().linetypes.size()); }

LinetypeObject LinetypesCollection::Item(int index) const {
  const auto& linetypes = Require_Doc(doc_).Data().linetypes;
  Require_Index(linetypes, index, "linetype");
  return {linetypes[static_cast<std::size_t>(index)].name};
}

void LinetypesCollection::Load(const std::string& name, const std::string& file) {
  Document& doc = Require_Doc(doc_);
  if (name.empty()) throw Cad_Error("A linetype name cannot be empty");
  // Unlike adding a layer or text style, loading a linetype a second time is an error.
  if (doc.Data().Find_Linetype(name)) throw Cad_Error("The linetype \"" + name + "\" is loaded already");
  // A bare file name is looked up on the support path only, never in the current folder.
  std::optional<std::string> path;
  if (file.find_first_of("/\\") != std::string::npos) path = base::Find_File(file);
  // Reached when the name has no separator, when the path was not found, or when it turned out to
  // be a folder.
  if (!path || base::Folder_Exists(*path)) path = Find_Support_File(doc.Support_Paths(), file);
  if (!path) throw Cad_Error("The linetype file \"" + file + "\" was not found on the support path");
  const auto text = Read_Support_Text(*path);
  if (!text) throw Cad_Error("The linetype file \"" + *path + "\" cannot be read");
  const LinetypeFile parsed = Parse_Lin(*text);
  for (const auto& linetype : parsed.linetypes) {
    // The first definition with a matching name is taken, in the file's own spelling; the other
    // linetypes in the file are not loaded.
    if (base::Equal_Ignoring_Case(linetype.name, name)) {
      doc.Data().linetypes.push_back(linetype);
      return;
    }
  }
  throw Cad_Error("The linetype \"" + name + "\" is not defined in \"" + *path + "\"");
}

TextStyleObject TextStylesCollection::Add(const std::string& name) {
  Document& doc = Require_Doc(doc_);
  if (name.empty()) throw Cad_Error("A text style name cannot be empty");
  // The returned object is built from the document and the style's name, not from a pointer into
  // text_styles, which push_back may reallocate.
  if (const auto* style = doc.Data().Find_Text_Style(name)) return TextStyleObject(&doc, style->name);
  TextStyle style;
  style.name = name;
  doc.Data().text_styles.push_back(std::move(style));
  return TextStyleObject(&doc, name);
}

int TextStylesCollection::Count() const {
  return static_cast<int>(Require_Doc(doc_).Data().text_styles.size());
}

TextStyleObject TextStylesCollection::Item(int index) const {
  Document& doc = Require_Doc(doc_);
  Require_Index(doc.Data().text_styles, index, "text style");
  return TextStyleObject(&doc, doc.Data().text_styles[static_cast<std::size_t>(index)].name);
}

SelectionSet SelectionSetsCollection::Add(const std::string& name) {
  Document& doc = Require_Doc(doc_);
  if (name.empty()) throw Cad_Error("A selection set name cannot be empty");
  // Set names are unique ignoring case: with "Walls" present, "WALLS" is refused rather than
  // handed back, unlike a repeated layer name.
  for (const auto& set : doc.selection_sets) {
    if (base::Equal_Ignoring_Case(set.name, name)) {
      throw Cad_Error("The selection set name \"" + name + "\" is already in use");
    }
  }
  doc.selection_sets.push_back({name, {}, false});
  return SelectionSet(&doc, name);
}

SelectionSet SelectionSetsCollection::Item(const std::string& name) const {
  Document& doc = Require_Doc(doc_);
  for (const auto& set : doc.selection_sets) {
    if (base::Equal_Ignoring_Case(set.name, name)) return SelectionSet(&doc, set.name);
  }
  throw Cad_Error("The selection set \"" + name + "\" does not exist");
}

int SelectionSetsCollection::Count() const {
  return static_cast<int>(Require_Doc(doc_).selection_sets.size());
}

// ---- document ----

Document::Document(Application* app, std::string name) : app_(app), name_(std::move(name)) {}

void Document::ActiveLayer(const LayerObject& layer) {
  const auto* found = drawing_.Find_Layer(layer.Name);
  if (!found) throw Cad_Error("The layer \"" + layer.Name + "\" does not exist in the drawing");
  // The table's spelling is stored, not the caller's. A failed lookup throws before this, so the
  // previous layer stays active.
  drawing_.active_layer = found->name;
}

LayerObject Document::ActiveLayer() const { return {drawing_.active_layer}; }

void Document::ActiveLinetype(const LinetypeObject& linetype) {
  drawing_.active_linetype = Loaded_Linetype(drawing_, linetype.Name);
}

LinetypeObject Document::ActiveLinetype() const { return {drawing_.active_linetype}; }

void Document::ActiveTextStyle(const TextStyleObject& style) {
  const auto* found = drawing_.Find_Text_Style(style.Name());
  if (!found) throw Cad_Error("The text style \"" + style.Name() + "\" does not exist in the drawing");
  drawing_.active_text_style = found->name;
}

TextStyleObject Document::ActiveTextStyle() { return TextStyleObject(this, drawing_.active_text_style); }

namespace {

std::string_view Skip_Blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// A double-quoted string at the start of the text; the rest follows it.
std::optional<std::string> Take_Quoted(std::string_view& text) {
  text = Skip_Blanks(text);
  if (!text.starts_with('"')) return std::nullopt;
  // There are no escapes: the next quote ends the string and a backslash is an ordinary character.
  const auto close = text.find('"', 1);
  if (close == std::string_view::npos) return std::nullopt;
  std::string value(text.substr(1, close - 1));
  // Text is consumed past the closing quote only on success; on failure just the leading blanks
  // are gone.
  text.remove_prefix(close + 1);
  return value;
}

// (setenv "NAME" "VALUE"), the name compared ignoring case as the command line does.
std::optional<std::pair<std::string, std::string>> Parse_Setenv(std::string_view command) {
  command = Skip_Blanks(command);
  if (!command.starts_with('(')) return std::nullopt;
  command = Skip_Blanks(command.substr(1));
  // The length is tested first so that the prefix compared is six characters long. No blank is
  // required after it.
  if (command.size() < 6 || !base::Equal_Ignoring_Case(command.substr(0, 6), "setenv")) return std::nullopt;
  command.remove_prefix(6);
  // The calls must stay in this order, since each one moves command past the string it read. If
  // the name fails, the value is still attempted, and the joint test below rejects the line.
  auto name = Take_Quoted(command);
  auto value = Take_Quoted(command);
  command = Skip_Blanks(command);
  // An empty name is refused but an empty value is accepted, so (setenv "A" "") sets A to an empty
  // string.
  if (!name || !value || name->empty() || !command.starts_with(')')) return std::nullopt;
  // Only blanks may follow the closing parenthesis; with anything else there the whole line counts
  // as no setting.
  if (!Skip_Blanks(command.substr(1)).empty()) return std::nullopt;
  return std::pair{std::move(*name), std::move(*value)};
}

}  // namespace

// Runs the finished lines of the text. A setenv line changes the drawing's environment and other
// lines are passed over without an error. For (setenv "A" "1"), a carriage return and (setenv "B"
// "2"), A is set and B is not, as its line is unfinished.
void Document::SendCommand(const std::string& command_line) {
  std::string_view rest = command_line;
  // Text after the last carriage return waits for the user to press Enter; it never runs here.
  while (true) {
    // Either character ends a line, so a CR LF pair yields one extra empty line, which
    // Parse_Setenv turns down.
    const auto end = rest.find_first_of("\r\n");
    if (end == std::string_view::npos) break;
    if (auto setting = Parse_Setenv(rest.substr(0, end))) {
      std::string key = setting->first;
      // An entry whose name differs just in case is updated under its old spelling: with "Path"
      // stored, setting "PATH" changes "Path" and adds no second entry.
      for (auto& [existing, value] : drawing_.environment) {
        if (base::Equal_Ignoring_Case(existing, key)) key = existing;
      }
      drawing_.environment[key] = std::move(setting->second);
    }
    rest.remove_prefix(end + 1);
  }
}

// Forgets what was seen and lets Follow_Tail walk both spaces from the start.
void Document::Rebuild_Index() const {
  index_.clear();
  seen_model_ = seen_paper_ = 0;
  highest_handle_ = 0;
  // This must be set before the walk, because Follow_Tail fills the index only while the flag is
  // on.
  index_built_ = true;
  Follow_Tail();
}

// Appends are followed cheaply. A space that shrank or was replaced as a whole is seen afresh;
// other changes made directly (entities moved within a space) show as a slot that no longer
// holds its handle, and the lookup rebuilds the index once.
void Document::Follow_Tail() const {
  // The storage ids catch a space replaced by one of equal or greater length, which the size tests
  // alone would miss.
  const auto& model = drawing_.model_space;
  const auto& paper = drawing_.paper_space;
  if (model.size() < seen_model_ || paper.size() < seen_paper_ || model.Storage_Id() != seen_model_storage_ ||
      paper.Storage_Id() != seen_paper_storage_) {
    // Both spaces share one index and one highest handle, so a change in either means both are
    // walked again.
    index_.clear();
    seen_model_ = seen_paper_ = 0;
    highest_handle_ = 0;
    seen_model_storage_ = model.Storage_Id();
    seen_paper_storage_ = paper.Storage_Id();
  }
  auto see = [&](const EntityList& space, std::size_t& seen, bool is_paper) {
    for (; seen < space.size(); ++seen) {
      const std::uint64_t value = Props_Of(space[seen]).handle.Value();
      highest_handle_ = std::max(highest_handle_, value);
      // Until a lookup has built the index, the walk records just the highest handle, so adding
      // entities does not pay for an index. Zero handles are left out. If a handle occurs twice,
      // the slot seen last wins, and paper space is seen after model space.
      if (index_built_ && value != 0) index_.insert_or_assign(value, EntitySlot{is_paper, seen});
    }
  };
  see(model, seen_model_, false);
  see(paper, seen_paper_, true);
}

// A remembered slot may be stale, so the position is checked against the size before the entity
// there is read and its handle compared.
bool Document::Holds(EntitySlot slot, EntityHandle handle) const {
  const EntityList& space = Space(slot.paper);
  return slot.position < space.size() && Props_Of(space[slot.position]).handle == handle;
}

// A text that is no handle names no entity: entities hold only handles.
std::optional<EntitySlot> Document::Lookup(EntityHandle handle) const {
  if (handle.empty()) return std::nullopt;
  const std::uint64_t value = handle.Value();
  // The first try follows appended entities, or builds the index if there is none; the second
  // rebuilds in full. If two entities swapped places, the old slot fails Holds and the second try
  // finds the new one. A handle the drawing lacks therefore costs a full rebuild on each lookup.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt == 0 && index_built_) {
      Follow_Tail();
    } else {
      Rebuild_Index();
    }
    const auto found = index_.find(value);
    if (found != index_.end() && Holds(found->second, handle)) return found->second;
  }
  return std::nullopt;
}

// The result is a position in model space, so an entity in paper space gives -1 just like an
// unknown handle.
int Document::Find_Entity(const std::string& handle) const {
  const auto slot = Lookup(handle);
  return slot && !slot->paper ? static_cast<int>(slot->position) : -1;
}

// Searches both spaces and gives null when nothing matches. The pointer leads into the space
// itself: after Settle_Draw_Order has moved entities, it may show a different one.
Entity* Document::Find_Entity_Data(const std::string& handle) {
  const auto slot = Lookup(handle);
  return slot ? &Space(slot->paper)[slot->position] : nullptr;
}

// For callers that keep a slot between calls. While the slot still holds the handle, the index is
// not touched; otherwise Lookup refreshes it. On a miss slot_known becomes false, so the next call
// looks it up again.
Entity* Document::Find_Entity_Data(EntityHandle handle, EntitySlot& slot, bool& slot_known) {
  if (!slot_known || !Holds(slot, handle)) {
    const auto found = Lookup(handle);
    slot_known = found.has_value();
    if (!found) return nullptr;
    slot = *found;
  }
  return &Space(slot.paper)[slot.position];
}

EntityHandle Document::Take_Handle() {
  // Entities appended straight to a space must be counted before highest_handle_ is compared with
  // the seed.
  Follow_Tail();
  // A drawing read with a stale handle seed may hold handles above it.
  if (drawing_.next_handle <= highest_handle_) drawing_.next_handle = highest_handle_ + 1;
  return EntityHandle(drawing_.next_handle++);
}

// The active names change seldom: the shared name is looked up only when they did.
void Document::Stamp(EntityProps& props, EntityHandle handle) {
  props.handle = handle;
  if (active_layer_name_.str() != drawing_.active_layer) active_layer_name_ = drawing_.active_layer;
  if (active_linetype_name_.str() != drawing_.active_linetype) {
    active_linetype_name_ = drawing_.active_linetype;
  }
  // The active layer and linetype replace whatever the entity carried before, so a caller that
  // wants others must set them after adding.
  props.layer = active_layer_name_;
  props.linetype = active_linetype_name_;
}

// The entity goes to the end of its space, where Follow_Tail picks it up without a rebuild. The
// handle returned is the text that Find_Entity and Find_Entity_Data accept.
std::string Document::Add_Entity(Entity entity, bool paper_space) {
  const EntityHandle handle = Take_Handle();
  Stamp(Props_Of(entity), handle);
  Space(paper_space).push_back(std::move(entity));
  return handle.str();
}

// Only notes the wish; Settle_Draw_Order does the moving, so many calls cost a single sweep. Text
// that parses to 0 is ignored, and whether the entity exists is not checked.
void Document::Send_To_Back(const std::string& handle) {
  const std::uint64_t value = EntityHandle::Parse(handle);
  if (value == 0) return;
  sent_back_.insert(value);
  draw_order_settled_ = false;
}

// A stable partition in one sweep from the end: the others move up in order, those sent back wait
// aside in room counted first (never regrown) and then fill the front. Sweeping keeps the moves
// in memory order, where following the permutation's cycles jumps across the whole drawing.
void Document::Settle_Draw_Order() {
  if (draw_order_settled_) return;
  EntityList& model = drawing_.model_space;
  // The marks are made before anything moves, because a moved-from entity can no longer be relied
  // on for its handle.
  std::vector<char> back(model.size());
  std::size_t back_count = 0;
  for (std::size_t i = 0; i < model.size(); ++i) {
    back[i] = sent_back_.contains(Props_Of(model[i]).handle.Value()) ? 1 : 0;
    back_count += static_cast<std::size_t>(back[i]);
  }
  std::vector<Entity> aside;
  aside.reserve(back_count);
  std::size_t write = model.size();
  // For A B C D with B and D sent back: D goes aside, C moves to slot 3, B goes aside and A moves
  // to slot 2. Filling the front then gives B D A C.
  for (std::size_t read = model.size(); read-- > 0;) {
    if (back[read]) {
      aside.push_back(std::move(model[read]));
    } else if (--write != read) {
      // write does not fall below read, so the slot overwritten has been read already. While the
      // two are equal the entity is in place, and the test above avoids moving it onto itself.
      model[write] = std::move(model[read]);
    }
  }
  // The sweep ran backwards, so aside holds the entities last to first; reading it from its end
  // restores their order.
  for (std::size_t i = 0; i < aside.size(); ++i) model[i] = std::move(aside[aside.size() - 1 - i]);
  index_built_ = false;  // positions changed; rebuilt by the next lookup that needs it
  // sent_back_ is not emptied, so entities sent back earlier are gathered at the front again in
  // the next settling.
  draw_order_settled_ = true;
}

const std::vector<std::string>& Document::Support_Paths() const {
  // The result is a reference, so a document without an application needs an empty list that
  // outlives the call.
  static const std::vector<std::string> none;
  return app_ ? app_->Preferences().support_paths : none;
}

// Patterns are read from file once per document and cached under the upper-case name, so "Ansi31"
// and "ANSI31" share an entry. Failures throw and are not cached, so a file added later can still
// be found.
const HatchPattern& Document::Hatch_Pattern(const std::string& name) {
  const std::string key = base::To_Upper_Ascii(name);
  if (const auto cached = patterns_.find(key); cached != patterns_.end()) return cached->second;
  // Pattern names come from data files; they name a file of the support folders, never a path.
  if (name.find_first_of("/\\") != std::string::npos) {
    throw Cad_Error("The hatch pattern name \"" + name + "\" contains a folder separator");
  }
  const auto path = Find_Support_File(Support_Paths(), name + ".pat");
  if (!path) throw Cad_Error("The hatch pattern \"" + name + "\" was not found on the support path");
  const auto text = Read_Support_Text(*path);
  if (!text) throw Cad_Error("The hatch pattern file \"" + *path + "\" cannot be read");
  for (auto& pattern : Parse_Pat(*text).patterns) {
    // The name must be defined inside the file as well; a matching file name is not enough.
    if (base::Equal_Ignoring_Case(pattern.name, name)) {
      return patterns_.emplace(key, std::move(pattern)).first->second;
    }
  }
  throw Cad_Error("The hatch pattern file \"" + *path + "\" does not define the pattern \"" + name + "\"");
}

PatternLines Document::Scaled_Pattern_Lines(const HatchPattern& pattern, double scale, double angle) {
  // The key holds the pattern's address, so the pattern must stay where it is for as long as its
  // entry is used. Scale and angle must match exactly for the stored lines to be reused.
  auto [at, made] = scaled_patterns_.try_emplace({&pattern, scale, angle});
  if (made) at->second = Scale_Pattern(pattern, scale, angle);
  return at->second;
}

// ---- documents and application ----

int DocumentsCollection::Count() const { return static_cast<int>(app_->Document_List().size()); }

Document& DocumentsCollection::Item(int index) const {
  auto& list = app_->Document_List();
  Require_Index(list, index, "document");
  return *list[static_cast<std::size_t>(index)];
}

Application::Application() = default;
Application::~Application() = default;

Document& Application::ActiveDocument() {
  // active_ may point at no document, for instance while the list is empty; that becomes a
  // Cad_Error instead of a bad index.
  if (active_ < 0 || static_cast<std::size_t>(active_) >= documents_.size()) {
    throw Cad_Error("No drawing is open");
  }
  return *documents_[static_cast<std::size_t>(active_)];
}

void Application::Activate(Document& doc) {
  for (std::size_t i = 0; i < documents_.size(); ++i) {
    // Documents are matched by address, not by name. A document outside this list throws and
    // leaves the active one unchanged.
    if (documents_[i].get() == &doc) {
      active_ = static_cast<int>(i);
      return;
    }
  }
  throw Cad_Error("The drawing \"" + doc.Name() + "\" is not open in this application");
}

// Takes ownership, links the document to this application and makes it the active one. The list
// holds pointers, so references to earlier documents survive its growth.
Document& Application::Adopt_Document(std::unique_ptr<Document> doc) {
  doc->app_ = this;
  documents_.push_back(std::move(doc));
  active_ = static_cast<int>(documents_.size()) - 1;
  return *documents_.back();
}

// ---- headless host ----

Application& HeadlessHost::Attach() {
  // Attach does not launch anything: without an earlier Start it throws.
  if (unavailable_) throw Cad_Error("The CAD host is not available");
  if (!app_) throw Cad_Error("No CAD application is running");
  return *app_;
}

Application& HeadlessHost::Start() {
  if (unavailable_) throw Cad_Error("The CAD host cannot be started");
  // Counts each accepted request, including those that get the application already running; a
  // refused one is not counted.
  ++starts_;
  if (app_) return *app_;
  auto app = std::make_unique<Application>();
  // The paths must be set before the Add below, which searches them for the template.
  app->Preferences().support_paths = support_paths_;
  app->Set_Pick_Source(pick_source_);
  // The application begins with one open drawing. If no "acad" template is found, Add supplies a
  // default drawing instead of failing.
  app->Documents().Add("acad.dwt");
  // Stored last, so if Add throws on an unusable template, no half-prepared application is left
  // behind.
  app_ = std::move(app);
  return *app_;
}

void HeadlessHost::Keep_Until_Exit() {
  // Held from a global, so leak checkers see it as reachable rather than lost.
  static std::vector<Application*>* kept = new std::vector<Application*>;
  // release gives up ownership, so the application is not destroyed with the host. app_ is null
  // afterwards: Attach throws and the next Start makes a new application.
  if (app_) kept->push_back(app_.release());
}

// The paths are kept for a later Start and also passed to a running application. Hatch patterns a
// document has cached stay as they were read.
void HeadlessHost::Set_Support_Paths(std::vector<std::string> paths) {
  support_paths_ = std::move(paths);
  if (app_) app_->Preferences().support_paths = support_paths_;
}

void HeadlessHost::Set_Pick_Source(PickSource* source) {
  // Remembered so that an application started later gets it too.
  pick_source_ = source;
  if (app_) app_->Set_Pick_Source(source);
}

}  // namespace vever::cadhost
