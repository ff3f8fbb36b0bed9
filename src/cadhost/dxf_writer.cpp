/*
 * Turns a Drawing into DXF text and saves it to disk. A DocumentWriter first plans: it collects
 * the layer, linetype, style and block tables, adds entries for names used but not defined,
 * measures the model space and gives out handles. Only then does it write the sections in order,
 * since the header already needs the extents and the handle seed, and entities refer to records
 * planned before. All output goes through one tag writer. Saving runs the same writer over a
 * temporary file, which replaces the target only once everything has succeeded.
 */
#include "cadhost/dxf_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <streambuf>
#include <unordered_set>

#include "base/text_codec.h"
#include "cadhost/dxf_block_cycles.h"
#include "cadhost/dxf_handles.h"
#include "cadhost/dxf_names.h"
#include "cadhost/dxf_strings.h"
#include "cadhost/dxf_tag_writer.h"

namespace vever::cadhost {

namespace {

// Bounding box that starts inside out, so the first finite point sets all four sides without a
// special case. After Add({3, 5}) alone both minimum and maximum are (3, 5).
struct Extents {
  double min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
  void Add(Point p) {
    // A point with one bad coordinate is left out whole, as an infinity would spread into the
    // header extents and the view height.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    min_x = std::min(min_x, p.x);
    min_y = std::min(min_y, p.y);
    max_x = std::max(max_x, p.x);
    max_y = std::max(max_y, p.y);
  }
  // Two opposite corners of the enclosing square are enough. Centre (10, 10) with radius 4 adds
  // (6, 6) and (14, 14).
  void Add_Circle(Point c, double r) {
    Add({c.x - r, c.y - r});
    Add({c.x + r, c.y + r});
  }
  // True until a point is accepted, since infinity is greater than minus infinity. A single point
  // makes both sides equal and counts as not empty.
  bool Empty() const { return min_x > max_x; }
};

// Visitor for std::visit, which needs an overload for each kind of entity. The box is an estimate
// from defining points: an arc counts as its full circle, a block reference as its insertion point
// alone. The visitor holds a reference, so even a temporary one adds to the caller's box.
struct ExtentsOf {
  Extents& box;
  void operator()(const Text& e) {
    box.Add(e.insertion);
    // Left baseline text is placed by its insertion point alone. An unused alignment point of (0,
    // 0) would stretch the box to the origin.
    if (e.halign != HAlign::Left || e.valign != VAlign::Baseline) box.Add(e.alignment_point);
  }
  void operator()(const LwPolyline& e) {
    for (auto& v : e.vertices) box.Add(v.p);
  }
  void operator()(const Polyline2d& e) {
    for (auto& v : e.vertices) box.Add(v.p);
  }
  void operator()(const Hatch& e) {
    for (auto& loop : e.loops) {
      for (auto& p : loop.points) box.Add(p);
    }
  }
  void operator()(const BlockRef& e) { box.Add(e.insertion); }
  void operator()(const Line& e) {
    box.Add(e.start);
    box.Add(e.end);
  }
  void operator()(const Circle& e) { box.Add_Circle(e.center, e.radius); }
  void operator()(const Arc& e) { box.Add_Circle(e.center, e.radius); }
  void operator()(const Solid& e) {
    for (auto& p : e.corners) box.Add(p);
  }
  void operator()(const PointEntity& e) { box.Add(e.location); }
  void operator()(const UnknownEntity&) {}
};

TextStyle Named_Style(const std::string& name) {
  TextStyle style;
  style.name = name;
  return style;
}

// The two layout blocks get fixed records of their own, so a drawing block or a reference with one
// of these names must not create a second record.
bool Is_Layout_Block(std::string_view name) {
  return base::Equal_Ignoring_Case(name, "*Model_Space") || base::Equal_Ignoring_Case(name, "*Paper_Space");
}

// Names entities use, checked once each against a table. Entities of different kinds often take
// turns with a few names, so the last few seen are compared before the set is asked.
class NameCheck {
 public:
  // Calls add once for each distinct spelling. The comparison is exact, so "Wall" and "WALL" both
  // reach add, and the name set behind it decides whether they are the same.
  template <typename Add>
  void Check(const std::string& name, Add add) {
    for (std::size_t i = 0; i < recent_count_; ++i) {
      if (recent_[i] == name) return;
    }
    if (recent_count_ < std::size(recent_)) ++recent_count_;
    // The four slots are reused in turn: the fifth new name overwrites the first. A name pushed
    // out costs only a lookup in the set, which still keeps add from running again.
    recent_[next_recent_++ % std::size(recent_)] = name;
    if (seen_.insert(name).second) add(name);
  }

 private:
  std::string recent_[4];
  std::size_t recent_count_ = 0, next_recent_ = 0;
  std::unordered_set<std::string> seen_;
};

// One block to be written, with handles for its table record, its BLOCK and its ENDBLK. The
// entities pointer leads into the Drawing, which must outlive it.
struct BlockOut {
  std::string name;
  Point base;
  const std::vector<Entity>* entities = nullptr;  // nullptr for a block only referenced
  std::size_t first_index = 0;                    // of its entities in For_Each_Entity order
  std::uint64_t record = 0, begin = 0, end = 0;
};

// The block record an entity belongs to, written as its group 330, and whether it needs the paper
// space mark in group 67.
struct Owner {
  std::uint64_t handle = 0;
  bool paper = false;
};

// Writes one drawing once: planning fills the tables and handle lists, so a second Write would
// start from filled state. The drawing is held by reference and must not change in between, as the
// seed and the entity indices rest on it.
class DocumentWriter {
 public:
  DocumentWriter(const Drawing& drawing, std::ostream& out, const DxfWriteOptions& options)
      : drawing_(drawing), options_(options), tags_(out, options.ansi_1252), plan_(drawing) {}

  base::Status Write();

 private:
  void Plan_Tables();
  void Plan_Names_Used();
  void Plan_Handles();
  std::size_t Count_Sub_Entity_Handles() const;

  void Write_Header();
  void Write_Classes();
  void Write_Tables();
  void Write_Table_Head(std::uint64_t handle, const char* name, std::size_t count);
  void Write_Record_Head(const char* type, std::uint64_t handle, std::uint64_t table, const char* subclass);
  void Write_Vport_Table();
  void Write_Linetype_Table();
  void Write_Layer_Table();
  void Write_Style_Table();
  void Write_Empty_Tables();
  void Write_Dimstyle_Table();
  void Write_Block_Record_Table();
  void Write_Blocks();
  void Write_Block(const std::string& name, Point base, std::uint64_t record, std::uint64_t begin,
                   std::uint64_t end, bool paper, const std::vector<Entity>* entities, std::size_t first);
  void Write_Entities();
  void Write_Objects();
  void Write_Layout(std::uint64_t handle, const char* name, int tab, std::uint64_t record);

  void Write_Entity(const Entity& entity, std::size_t index, Owner owner);
  void Write_Common(const char* type, const EntityProps& props, std::uint64_t handle, Owner owner);
  void Write_Text(const Text& e, std::uint64_t handle, Owner owner);
  void Write_Lw_Polyline(const LwPolyline& e, std::uint64_t handle, Owner owner);
  void Write_Polyline_2d(const Polyline2d& e, std::uint64_t handle, Owner owner);
  void Write_Hatch(const Hatch& e, std::uint64_t handle, Owner owner);
  void Write_Hatch_Loop(const HatchLoop& loop);
  void Write_Block_Ref(const BlockRef& e, std::uint64_t handle, Owner owner);
  void Write_Line(const Line& e, std::uint64_t handle, Owner owner);
  void Write_Circle(const Circle& e, std::uint64_t handle, Owner owner);
  void Write_Arc(const Arc& e, std::uint64_t handle, Owner owner);
  void Write_Solid(const Solid& e, std::uint64_t handle, Owner owner);
  void Write_Point(const PointEntity& e, std::uint64_t handle, Owner owner);

  const Drawing& drawing_;
  DxfWriteOptions options_;
  DxfTagWriter tags_;
  HandlePlan plan_;

  std::vector<Layer> layers_;
  std::vector<Linetype> linetypes_;
  std::vector<TextStyle> styles_;
  std::vector<BlockOut> blocks_;
  // Each set guards the list of the same kind: a record is appended only if its name went into the
  // set, which keeps duplicates out of the table.
  DxfNameSet layer_names_, linetype_names_, style_names_, block_names_;
  // Parallel to layers_, linetypes_ and styles_: handle i belongs to record i, so those lists must
  // not change once handles are planned.
  std::vector<std::uint64_t> layer_handles_, linetype_handles_, style_handles_;
  Extents extents_;

  // Indices into fixed_ for objects that are in the file whatever the drawing holds. kFixedCount
  // must stay last, as it sizes the array; a value added before it gets its handle in Plan_Handles
  // by itself.
  enum Fixed {
    kVportTable, kLtypeTable, kLayerTable, kStyleTable, kViewTable, kUcsTable, kAppidTable,
    kDimstyleTable, kBlockRecordTable, kVportActive, kAppidAcad, kDimstyleStandard, kModelRecord,
    kPaperRecord, kModelBegin, kModelEnd, kPaperBegin, kPaperEnd, kRootDictionary, kGroupDictionary,
    kLayoutDictionary, kModelLayout, kPaperLayout, kFixedCount
  };
  std::uint64_t fixed_[kFixedCount] = {};
  std::uint64_t seed_ = 0;
};

// Collects the records the drawing defines and adds required ones that are missing. Empty names
// are dropped, and of several records with one name the first wins. Defined records go in before
// Plan_Names_Used runs, so a plain entry never takes the place of a real definition.
void DocumentWriter::Plan_Tables() {
  auto add_layer = [&](const Layer& layer) {
    if (!layer.name.empty() && layer_names_.Insert(layer.name)) layers_.push_back(layer);
  };
  // Added without the check, the default would claim the name first and shut out the drawing's own
  // colour and linetype for layer 0.
  if (!drawing_.Find_Layer("0")) add_layer(Layer{"0", 7, "Continuous"});
  for (auto& layer : drawing_.layers) add_layer(layer);

  auto add_linetype = [&](const Linetype& linetype) {
    if (!linetype.name.empty() && linetype_names_.Insert(linetype.name)) linetypes_.push_back(linetype);
  };
  for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
    if (!drawing_.Find_Linetype(name)) add_linetype(Linetype{name, "", {}});
  }
  for (auto& linetype : drawing_.linetypes) add_linetype(linetype);

  auto add_style = [&](const TextStyle& style) {
    if (!style.name.empty() && style_names_.Insert(style.name)) styles_.push_back(style);
  };
  if (!drawing_.Find_Text_Style("Standard")) add_style(Named_Style("Standard"));
  for (auto& style : drawing_.text_styles) add_style(style);

  // Counts entities in the order model space, paper space, blocks. With 3 model and 2 paper
  // entities the first block starts at 5.
  std::size_t index = drawing_.model_space.size() + drawing_.paper_space.size();
  for (auto& block : drawing_.blocks) {
    bool usable = !block.name.empty() && !Is_Layout_Block(block.name) && block_names_.Insert(block.name);
    if (usable) blocks_.push_back(BlockOut{block.name, block.base, &block.entities, index});
    // Advances for a skipped block too, since its entities still take up places in that order. If
    // the block at 5 is skipped and holds 4 entities, the next one starts at 9.
    index += block.entities.size();
  }
  Plan_Names_Used();
}

// Names that entities use but the tables lack get plain entries, so that the file stays
// consistent (a CAD program rejects or silently repairs dangling names).
void DocumentWriter::Plan_Names_Used() {
  NameCheck layer_check, linetype_check, style_check, block_check;
  auto use_layer = [&](const std::string& name) {
    layer_check.Check(name, [&](const std::string& n) {
      if (!n.empty() && layer_names_.Insert(n)) layers_.push_back(Layer{n, 7, "Continuous"});
    });
  };
  auto use_linetype = [&](const std::string& name) {
    linetype_check.Check(name, [&](const std::string& n) {
      if (!n.empty() && linetype_names_.Insert(n)) linetypes_.push_back(Linetype{n, "", {}});
    });
  };
  auto use_style = [&](const std::string& name) {
    style_check.Check(name, [&](const std::string& n) {
      if (!n.empty() && style_names_.Insert(n)) styles_.push_back(Named_Style(n));
    });
  };
  // The header names these three as current, so they need records even if no entity uses them.
  use_layer(drawing_.active_layer);
  use_linetype(drawing_.active_linetype);
  use_style(drawing_.active_text_style);
  // Only linetypes_ can grow in this loop, so iterating over layers_ stays valid. Layers added
  // further down use Continuous, which Plan_Tables has already provided.
  for (auto& layer : layers_) use_linetype(layer.linetype);
  For_Each_Entity(drawing_, [&](const Entity& entity) {
    const EntityProps& props = Props_Of(entity);
    use_layer(props.layer);
    use_linetype(props.linetype);
    if (auto* text = std::get_if<Text>(&entity)) use_style(text->style);
    if (auto* ref = std::get_if<BlockRef>(&entity)) {
      block_check.Check(ref->block_name, [&](const std::string& n) {
        // A block that is referenced but not defined becomes an empty one. Its index 0 has no
        // effect, since Write_Block skips a null entity list.
        if (!n.empty() && !Is_Layout_Block(n) && block_names_.Insert(n)) blocks_.push_back(BlockOut{n, {}, nullptr, 0});
      });
    }
  });
  // Paper space is left out, because the box feeds the header extents and the model view.
  for (auto& entity : drawing_.model_space) std::visit(ExtentsOf{extents_}, entity);
}

// Number of handles still to be taken during writing. A Polyline2d needs one for each vertex and
// one for its SEQEND, so 4 vertices make 5. This must match the Next_Free calls in
// Write_Polyline_2d, or handles would run past the seed in the header.
std::size_t DocumentWriter::Count_Sub_Entity_Handles() const {
  std::size_t count = 0;
  auto add = [&](const Entity& entity) {
    if (auto* pline = std::get_if<Polyline2d>(&entity)) count += pline->vertices.size() + 1;
  };
  for (auto& e : drawing_.model_space) add(e);
  for (auto& e : drawing_.paper_space) add(e);
  // Goes through blocks_ and not the drawing's own list, as skipped blocks are not written and
  // take no handles.
  for (auto& block : blocks_) {
    if (block.entities) {
      for (auto& e : *block.entities) add(e);
    }
  }
  return count;
}

// Runs after Plan_Tables, when the lists have their final length. Record handles are needed before
// any output, because objects refer to others that come later in the file.
void DocumentWriter::Plan_Handles() {
  for (auto& h : fixed_) h = plan_.Next_Free();
  for (std::size_t i = 0; i < layers_.size(); ++i) layer_handles_.push_back(plan_.Next_Free());
  for (std::size_t i = 0; i < linetypes_.size(); ++i) linetype_handles_.push_back(plan_.Next_Free());
  for (std::size_t i = 0; i < styles_.size(); ++i) style_handles_.push_back(plan_.Next_Free());
  for (auto& block : blocks_) {
    block.record = plan_.Next_Free();
    block.begin = plan_.Next_Free();
    block.end = plan_.Next_Free();
  }
  // The header comes first but must name a seed beyond the handles in use, so those still to come
  // are counted in advance.
  seed_ = plan_.Seed_After(Count_Sub_Entity_Handles());
}

// Plans, then writes the sections in file order. When it fails after the first tag the stream
// already holds output, so the caller has to throw that away, as Save_Dxf does with its temporary
// file.
base::Status DocumentWriter::Write() {
  // Checked before anything is written: a reader that expands nested blocks would never come to an
  // end on such a cycle.
  if (auto cycle = Find_Block_Cycle(drawing_)) {
    return base::Status::Failure("Block " + *cycle + " contains itself; the drawing cannot be saved as DXF.");
  }
  Plan_Tables();
  Plan_Handles();
  Write_Header();
  Write_Classes();
  Write_Tables();
  Write_Blocks();
  Write_Entities();
  Write_Objects();
  tags_.Raw(0, "EOF");
  // The last part of the text still sits in the buffer, so a full disk may show only here.
  if (!tags_.Finish()) return base::Status::Failure("The DXF data could not be written.");
  // The tag writer put 0 in place of such values, so the text is well formed but does not match
  // the drawing. Failing here keeps it from passing as a good save.
  if (tags_.Saw_Non_Finite()) {
    return base::Status::Failure("The drawing holds a coordinate or size that is not a finite number.");
  }
  return base::Status::Success();
}

void DocumentWriter::Write_Header() {
  tags_.Raw(0, "SECTION");
  tags_.Raw(2, "HEADER");
  // Inside the section rather than before it: strict readers want the file to open with 0/SECTION.
  if (!options_.comment.empty()) tags_.String(999, options_.comment);
  auto var = [&](const char* name) { tags_.Raw(9, name); };
  var("$ACADVER");
  tags_.Raw(1, "AC1015");
  var("$ACADMAINTVER");
  tags_.Int(70, 4);
  var("$DWGCODEPAGE");
  // Follows the same flag as the encoder in tags_. If the two disagreed, readers would decode
  // non-ASCII names and texts wrongly.
  tags_.Raw(3, options_.ansi_1252 ? "ANSI_1252" : "ANSI_936");
  var("$INSBASE");
  tags_.Xyz(10, {});
  // A minimum above the maximum marks a drawing without extents. It stays like this when model
  // space gave no finite point.
  Point low{1e20, 1e20}, high{-1e20, -1e20};
  if (!extents_.Empty()) {
    low = {extents_.min_x, extents_.min_y};
    high = {extents_.max_x, extents_.max_y};
  }
  var("$EXTMIN");
  tags_.Xyz(10, low);
  var("$EXTMAX");
  tags_.Xyz(10, high);
  var("$LIMMIN");
  tags_.Xy(10, {0, 0});
  var("$LIMMAX");
  tags_.Xy(10, {420, 297});
  var("$LTSCALE");
  tags_.Real(40, 1.0);
  var("$TEXTSTYLE");
  // Here and for the layer and linetype below, an empty current name falls back to a record that
  // Plan_Tables makes sure exists.
  tags_.String(7, drawing_.active_text_style.empty() ? "Standard" : drawing_.active_text_style);
  var("$CLAYER");
  tags_.String(8, drawing_.active_layer.empty() ? "0" : drawing_.active_layer);
  var("$CELTYPE");
  tags_.String(6, drawing_.active_linetype.empty() ? "ByLayer" : drawing_.active_linetype);
  var("$CECOLOR");
  tags_.Int(62, kColorByLayer);
  var("$DIMSTYLE");
  tags_.Raw(2, "Standard");
  var("$MEASUREMENT");
  tags_.Int(70, 1);
  var("$INSUNITS");
  tags_.Int(70, 4);
  var("$HANDSEED");
  tags_.Handle(5, seed_);
  tags_.Raw(0, "ENDSEC");
}

void DocumentWriter::Write_Classes() {
  tags_.Raw(0, "SECTION");
  tags_.Raw(2, "CLASSES");
  // LAYOUT objects are not built-in R2000 types; readers need their class.
  tags_.Raw(0, "CLASS");
  tags_.Raw(1, "LAYOUT");
  tags_.Raw(2, "AcDbLayout");
  tags_.Raw(3, "ObjectDBX Classes");
  tags_.Int(90, 0);
  tags_.Int(280, 0);
  tags_.Int(281, 0);
  tags_.Raw(0, "ENDSEC");
}

// Opens a table; the caller writes the records and closes it with ENDTAB. The owner is 0, as a
// table belongs to no other object.
void DocumentWriter::Write_Table_Head(std::uint64_t handle, const char* name, std::size_t count) {
  tags_.Raw(0, "TABLE");
  tags_.Raw(2, name);
  tags_.Handle(5, handle);
  tags_.Raw(330, "0");
  tags_.Raw(100, "AcDbSymbolTable");
  tags_.Int(70, static_cast<long long>(count));
}

// Common start of a table record: its own handle, the table as owner, then two subclass markers.
// Fields are read as part of the last marker, so callers add them right after this call.
void DocumentWriter::Write_Record_Head(const char* type, std::uint64_t handle, std::uint64_t table,
                                       const char* subclass) {
  tags_.Raw(0, type);
  tags_.Handle(5, handle);
  tags_.Handle(330, table);
  tags_.Raw(100, "AcDbSymbolTableRecord");
  tags_.Raw(100, subclass);
}

void DocumentWriter::Write_Tables() {
  tags_.Raw(0, "SECTION");
  tags_.Raw(2, "TABLES");
  Write_Vport_Table();
  Write_Linetype_Table();
  Write_Layer_Table();
  Write_Style_Table();
  Write_Empty_Tables();
  Write_Dimstyle_Table();
  Write_Block_Record_Table();
  tags_.Raw(0, "ENDSEC");
}

void DocumentWriter::Write_Vport_Table() {
  Write_Table_Head(fixed_[kVportTable], "VPORT", 1);
  Write_Record_Head("VPORT", fixed_[kVportActive], fixed_[kVportTable], "AcDbViewportTableRecord");
  tags_.Raw(2, "*Active");
  tags_.Int(70, 0);
  tags_.Xy(10, {0, 0});
  tags_.Xy(11, {1, 1});
  Point center{210, 148.5};
  double height = 297;
  if (!extents_.Empty()) {
    center = {(extents_.min_x + extents_.max_x) / 2, (extents_.min_y + extents_.max_y) / 2};
    // Height that fits the whole box into a view 1.6 times as wide as high, plus a tenth for
    // margin. A box 320 wide and 100 high gives max(100, 200, 1) = 200, so 220 is written. The 1.0
    // keeps the height above zero when all points coincide. The 1.6 must match group 41 below.
    height = std::max({extents_.max_y - extents_.min_y, (extents_.max_x - extents_.min_x) / 1.6, 1.0}) * 1.1;
  }
  tags_.Xy(12, center);
  tags_.Xy(13, {0, 0});
  tags_.Xy(14, {1, 1});
  tags_.Xy(15, {1, 1});
  tags_.Xyz(16, {0, 0});
  tags_.Real(36, 1);
  tags_.Xyz(17, {0, 0});
  tags_.Real(40, height);
  tags_.Real(41, 1.6);
  tags_.Real(42, 50);
  tags_.Real(43, 0);
  tags_.Real(44, 0);
  tags_.Real(50, 0);
  tags_.Real(51, 0);
  // Only the first pair needs its type spelled out; the others are converted to it.
  for (auto [code, value] : {std::pair{71, 0}, {72, 100}, {73, 1}, {74, 3}, {75, 0}, {76, 0}, {77, 0}, {78, 0}}) {
    tags_.Int(code, value);
  }
  tags_.Raw(0, "ENDTAB");
}

void DocumentWriter::Write_Linetype_Table() {
  Write_Table_Head(fixed_[kLtypeTable], "LTYPE", linetypes_.size());
  for (std::size_t i = 0; i < linetypes_.size(); ++i) {
    const Linetype& linetype = linetypes_[i];
    Write_Record_Head("LTYPE", linetype_handles_[i], fixed_[kLtypeTable], "AcDbLinetypeTableRecord");
    tags_.String(2, linetype.name);
    tags_.Int(70, 0);
    tags_.String(3, linetype.description);
    tags_.Int(72, 65);
    // Has to agree with the number of 49 entries that follow. A linetype added in planning has no
    // elements and writes 0 here.
    tags_.Int(73, static_cast<long long>(linetype.elements.size()));
    tags_.Real(40, linetype.Pattern_Length());
    for (double element : linetype.elements) {
      tags_.Real(49, element);
      tags_.Int(74, 0);
    }
  }
  tags_.Raw(0, "ENDTAB");
}

void DocumentWriter::Write_Layer_Table() {
  Write_Table_Head(fixed_[kLayerTable], "LAYER", layers_.size());
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const Layer& layer = layers_[i];
    Write_Record_Head("LAYER", layer_handles_[i], fixed_[kLayerTable], "AcDbLayerTableRecord");
    tags_.String(2, layer.name);
    tags_.Int(70, 0);
    tags_.Int(62, layer.color);
    // Planning skips empty names, so a layer without a linetype is given Continuous, which is in
    // the table.
    tags_.String(6, layer.linetype.empty() ? "Continuous" : layer.linetype);
  }
  tags_.Raw(0, "ENDTAB");
}

void DocumentWriter::Write_Style_Table() {
  Write_Table_Head(fixed_[kStyleTable], "STYLE", styles_.size());
  for (std::size_t i = 0; i < styles_.size(); ++i) {
    const TextStyle& style = styles_[i];
    Write_Record_Head("STYLE", style_handles_[i], fixed_[kStyleTable], "AcDbTextStyleTableRecord");
    tags_.String(2, style.name);
    tags_.Int(70, 0);
    tags_.Real(40, style.fixed_height);
    tags_.Real(41, style.width_factor);
    tags_.Degrees(50, style.oblique);
    tags_.Int(71, 0);
    tags_.Real(42, 2.5);
    tags_.String(3, style.font_file);
    tags_.String(4, style.bigfont_file);
  }
  tags_.Raw(0, "ENDTAB");
}

// VIEW and UCS hold no records but still get a head and an end. APPID holds the one entry ACAD.
void DocumentWriter::Write_Empty_Tables() {
  Write_Table_Head(fixed_[kViewTable], "VIEW", 0);
  tags_.Raw(0, "ENDTAB");
  Write_Table_Head(fixed_[kUcsTable], "UCS", 0);
  tags_.Raw(0, "ENDTAB");
  Write_Table_Head(fixed_[kAppidTable], "APPID", 1);
  Write_Record_Head("APPID", fixed_[kAppidAcad], fixed_[kAppidTable], "AcDbRegAppTableRecord");
  tags_.Raw(2, "ACAD");
  tags_.Int(70, 0);
  tags_.Raw(0, "ENDTAB");
}

// Writes its record by hand, as Write_Record_Head would put the handle into group 5. The record's
// name is the one the header gives as $DIMSTYLE.
void DocumentWriter::Write_Dimstyle_Table() {
  Write_Table_Head(fixed_[kDimstyleTable], "DIMSTYLE", 1);
  tags_.Raw(100, "AcDbDimStyleTable");
  // DIMSTYLE keeps its handle in 105: group 5 means DIMBLK there.
  tags_.Raw(0, "DIMSTYLE");
  tags_.Handle(105, fixed_[kDimstyleStandard]);
  tags_.Handle(330, fixed_[kDimstyleTable]);
  tags_.Raw(100, "AcDbSymbolTableRecord");
  tags_.Raw(100, "AcDbDimStyleTableRecord");
  tags_.Raw(2, "Standard");
  tags_.Int(70, 0);
  tags_.Raw(0, "ENDTAB");
}

void DocumentWriter::Write_Block_Record_Table() {
  // The 2 stands for the layout records, which are not in blocks_: with 3 blocks the count is 5.
  Write_Table_Head(fixed_[kBlockRecordTable], "BLOCK_RECORD", blocks_.size() + 2);
  auto record = [&](std::uint64_t handle, std::string_view name, std::uint64_t layout) {
    Write_Record_Head("BLOCK_RECORD", handle, fixed_[kBlockRecordTable], "AcDbBlockTableRecord");
    tags_.String(2, name);
    // The two layout blocks link to their LAYOUT objects, and Write_Layout points back to the
    // record. Other blocks pass 0 and get no link.
    if (layout != 0) tags_.Handle(340, layout);
  };
  record(fixed_[kModelRecord], "*Model_Space", fixed_[kModelLayout]);
  record(fixed_[kPaperRecord], "*Paper_Space", fixed_[kPaperLayout]);
  for (auto& block : blocks_) record(block.record, block.name, 0);
  tags_.Raw(0, "ENDTAB");
}

// Writes one span from BLOCK to ENDBLK. Both ends name the record as owner, which ties the span to
// its BLOCK_RECORD. first is the index of the block's first entity, so entity i finds its planned
// handle at first + i.
void DocumentWriter::Write_Block(const std::string& name, Point base, std::uint64_t record,
                                 std::uint64_t begin, std::uint64_t end, bool paper,
                                 const std::vector<Entity>* entities, std::size_t first) {
  auto head = [&](const char* type, std::uint64_t handle, const char* subclass) {
    tags_.Raw(0, type);
    tags_.Handle(5, handle);
    tags_.Handle(330, record);
    tags_.Raw(100, "AcDbEntity");
    if (paper) tags_.Int(67, 1);
    tags_.Raw(8, "0");
    tags_.Raw(100, subclass);
  };
  head("BLOCK", begin, "AcDbBlockBegin");
  tags_.String(2, name);
  tags_.Int(70, !name.empty() && name[0] == '*' ? 1 : 0);  // '*' names are anonymous blocks
  tags_.Xyz(10, base);
  tags_.String(3, name);
  tags_.Raw(1, "");
  // The list is null for the layout blocks, whose entities go to the ENTITIES section, and for
  // blocks that are only referenced.
  if (entities) {
    for (std::size_t i = 0; i < entities->size(); ++i) Write_Entity((*entities)[i], first + i, Owner{record, false});
  }
  head("ENDBLK", end, "AcDbBlockEnd");
}

void DocumentWriter::Write_Blocks() {
  tags_.Raw(0, "SECTION");
  tags_.Raw(2, "BLOCKS");
  Write_Block("*Model_Space", {}, fixed_[kModelRecord], fixed_[kModelBegin], fixed_[kModelEnd], false, nullptr, 0);
  Write_Block("*Paper_Space", {}, fixed_[kPaperRecord], fixed_[kPaperBegin], fixed_[kPaperEnd], true, nullptr, 0);
  for (auto& block : blocks_) {
    Write_Block(block.name, block.base, block.record, block.begin, block.end, false, block.entities,
                block.first_index);
  }
  tags_.Raw(0, "ENDSEC");
}

// Paper space continues the index run of model space: with 3 model entities the first paper one
// has index 3. The owner record and the paper flag tell a reader which layout an entity belongs
// to.
void DocumentWriter::Write_Entities() {
  tags_.Raw(0, "SECTION");
  tags_.Raw(2, "ENTITIES");
  const std::size_t model_count = drawing_.model_space.size();
  for (std::size_t i = 0; i < model_count; ++i) {
    Write_Entity(drawing_.model_space[i], i, Owner{fixed_[kModelRecord], false});
  }
  for (std::size_t i = 0; i < drawing_.paper_space.size(); ++i) {
    Write_Entity(drawing_.paper_space[i], model_count + i, Owner{fixed_[kPaperRecord], true});
  }
  tags_.Raw(0, "ENDSEC");
}

// Writes a layout and its plot settings as one object. Groups 1, 70, 76 and 330 occur twice with
// different meanings, and the subclass marker before them tells them apart, so no line may move
// across a marker.
void DocumentWriter::Write_Layout(std::uint64_t handle, const char* name, int tab, std::uint64_t record) {
  tags_.Raw(0, "LAYOUT");
  tags_.Handle(5, handle);
  tags_.Handle(330, fixed_[kLayoutDictionary]);
  tags_.Raw(100, "AcDbPlotSettings");
  tags_.Raw(1, "");
  tags_.Raw(2, "none_device");
  tags_.Raw(4, "ISO_A3_(420.00_x_297.00_MM)");
  tags_.Raw(6, "");
  // The 420 by 297 in groups 44 and 45 agrees with the sheet named in group 4 and the limits in
  // group 11; another sheet means changing all three.
  for (auto [code, value] : {std::pair{40, 7.5}, {41, 20.0}, {42, 7.5}, {43, 20.0}, {44, 420.0}, {45, 297.0},
                             {46, 0.0}, {47, 0.0}, {48, 0.0}, {49, 0.0}, {140, 0.0}, {141, 0.0}, {142, 1.0},
                             {143, 1.0}}) {
    tags_.Real(code, value);
  }
  tags_.Int(70, tab == 0 ? 1024 : 0);
  tags_.Int(72, 1);
  tags_.Int(73, 1);
  tags_.Int(74, 5);
  tags_.Raw(7, "");
  tags_.Int(75, 16);
  tags_.Int(76, 0);
  tags_.Int(77, 2);
  tags_.Int(78, 300);
  tags_.Real(147, 1.0);
  tags_.Real(148, 0.0);
  tags_.Real(149, 0.0);
  tags_.Raw(100, "AcDbLayout");
  tags_.Raw(1, name);
  tags_.Int(70, 1);
  tags_.Int(71, tab);
  tags_.Xy(10, {0, 0});
  tags_.Xy(11, {420, 297});
  tags_.Xyz(12, {0, 0});
  // Inverted extents, as the header writes for an empty drawing.
  tags_.Xyz(14, {1e20, 1e20});
  tags_.Xyz(15, {-1e20, -1e20});
  tags_.Real(146, 0);
  tags_.Xyz(13, {0, 0});
  tags_.Xyz(16, {1, 0});
  tags_.Xyz(17, {0, 1});
  tags_.Int(76, 1);
  tags_.Handle(330, record);
}

// The root dictionary has to be the first object, since readers find groups and layouts from it.
// The lambda only opens a dictionary: the 3 and 350 pairs written after it are its entries, so
// they must come before the next object begins.
void DocumentWriter::Write_Objects() {
  tags_.Raw(0, "SECTION");
  tags_.Raw(2, "OBJECTS");
  auto dictionary = [&](std::uint64_t handle, std::uint64_t owner) {
    tags_.Raw(0, "DICTIONARY");
    tags_.Handle(5, handle);
    tags_.Handle(330, owner);
    tags_.Raw(100, "AcDbDictionary");
    tags_.Int(281, 1);
  };
  dictionary(fixed_[kRootDictionary], 0);
  tags_.Raw(3, "ACAD_GROUP");
  tags_.Handle(350, fixed_[kGroupDictionary]);
  tags_.Raw(3, "ACAD_LAYOUT");
  tags_.Handle(350, fixed_[kLayoutDictionary]);
  dictionary(fixed_[kGroupDictionary], fixed_[kRootDictionary]);
  dictionary(fixed_[kLayoutDictionary], fixed_[kRootDictionary]);
  // Each key must equal the name passed to Write_Layout below for the same handle.
  tags_.Raw(3, "Model");
  tags_.Handle(350, fixed_[kModelLayout]);
  tags_.Raw(3, "Layout1");
  tags_.Handle(350, fixed_[kPaperLayout]);
  Write_Layout(fixed_[kModelLayout], "Model", 0, fixed_[kModelRecord]);
  Write_Layout(fixed_[kPaperLayout], "Layout1", 1, fixed_[kPaperRecord]);
  tags_.Raw(0, "ENDSEC");
}

// ---------------------------------------------------------------------------------- entities

void DocumentWriter::Write_Entity(const Entity& entity, std::size_t index, Owner owner) {
  // The handle comes from the plan by index, so an entity that is left out leaves a gap but does
  // not shift the others.
  const std::uint64_t handle = plan_.Entity_Handle(index);
  std::visit(
      [&](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        // Each instance of the lambda keeps only the branch for its own type. A kind without a
        // branch compiles and writes nothing, so a new kind needs a line here.
        if constexpr (std::is_same_v<T, Text>) Write_Text(e, handle, owner);
        if constexpr (std::is_same_v<T, LwPolyline>) Write_Lw_Polyline(e, handle, owner);
        if constexpr (std::is_same_v<T, Polyline2d>) Write_Polyline_2d(e, handle, owner);
        if constexpr (std::is_same_v<T, Hatch>) Write_Hatch(e, handle, owner);
        if constexpr (std::is_same_v<T, BlockRef>) Write_Block_Ref(e, handle, owner);
        if constexpr (std::is_same_v<T, Line>) Write_Line(e, handle, owner);
        if constexpr (std::is_same_v<T, Circle>) Write_Circle(e, handle, owner);
        if constexpr (std::is_same_v<T, Arc>) Write_Arc(e, handle, owner);
        if constexpr (std::is_same_v<T, Solid>) Write_Solid(e, handle, owner);
        if constexpr (std::is_same_v<T, PointEntity>) Write_Point(e, handle, owner);
        // An UnknownEntity holds only its type and common properties, not its data, so there is
        // nothing faithful to write: it is left out.
      },
      entity);
}

// Writes the groups shared by all entities; the caller then adds its own subclass marker and data.
// VERTEX and SEQEND go through here too.
void DocumentWriter::Write_Common(const char* type, const EntityProps& props, std::uint64_t handle,
                                  Owner owner) {
  tags_.Raw(0, type);
  tags_.Handle(5, handle);
  tags_.Handle(330, owner.handle);
  tags_.Raw(100, "AcDbEntity");
  if (owner.paper) tags_.Int(67, 1);
  tags_.Name(8, props.layer.empty() ? "0" : std::string_view(props.layer));
  // Linetype, colour and scale are left out at their defaults, which a reader assumes for a
  // missing group. The comparison is exact, so "BYLAYER" is simply written out.
  if (!props.linetype.empty() && props.linetype != "ByLayer") tags_.Name(6, props.linetype);
  if (props.color != kColorByLayer) tags_.Int(62, props.color);
  if (props.linetype_scale != 1.0) tags_.Real(48, props.linetype_scale);
}

void DocumentWriter::Write_Text(const Text& e, std::uint64_t handle, Owner owner) {
  Write_Common("TEXT", e.props, handle, owner);
  tags_.Raw(100, "AcDbText");
  tags_.Xyz(10, e.insertion);
  tags_.Real(40, e.height);
  // Most texts hold no "%%" and go out as they are, without a copy.
  if (e.text.find("%%") == std::string::npos) {
    tags_.String(1, e.text);
  } else {
    tags_.String(1, Escape_Text_Codes(e.text));
  }
  tags_.Degrees(50, e.rotation);
  // Width factor and oblique angle on every text: a CAD program takes them from the text, not the style.
  tags_.Real(41, e.width_factor);
  tags_.Degrees(51, e.oblique);
  tags_.Name(7, e.style.empty() ? "Standard" : std::string_view(e.style));
  // The enum values go into the file as numbers, so their order is part of the format. From 3 up
  // the vertical alignment is forced to 0: halign 4 with valign 2 writes 72 as 4 and 73 as 0.
  int halign = static_cast<int>(e.halign);
  // Aligned, middle and fit exist only on the baseline.
  int valign = halign >= 3 ? 0 : static_cast<int>(e.valign);
  tags_.Int(72, halign);
  // Aligned text is placed by group 11, so the point is written then even at (0, 0). For left
  // baseline text it goes out only if it is not zero.
  if (halign != 0 || valign != 0 || e.alignment_point != Point{}) tags_.Xyz(11, e.alignment_point);
  // The marker is repeated because group 73 belongs to a second AcDbText part of the entity.
  tags_.Raw(100, "AcDbText");
  tags_.Int(73, valign);
}

void DocumentWriter::Write_Lw_Polyline(const LwPolyline& e, std::uint64_t handle, Owner owner) {
  Write_Common("LWPOLYLINE", e.props, handle, owner);
  tags_.Raw(100, "AcDbPolyline");
  // The count first: AutoCAD ignores the closed flag otherwise.
  tags_.Int(90, static_cast<long long>(e.vertices.size()));
  tags_.Int(70, e.closed ? 1 : 0);
  // Group 10 starts a new vertex, and the widths and bulge after it belong to that vertex. A
  // missing 42 means a straight segment.
  for (const Vertex& v : e.vertices) {
    tags_.Xy(10, v.p);
    tags_.Real(40, v.start_width);
    tags_.Real(41, v.end_width);
    if (v.bulge != 0) tags_.Real(42, v.bulge);
  }
}

// Writes the older form of polyline: a head, a VERTEX entity for each point, then SEQEND. Readers
// take vertices until SEQEND, so it is written even when there are none.
void DocumentWriter::Write_Polyline_2d(const Polyline2d& e, std::uint64_t handle, Owner owner) {
  Write_Common("POLYLINE", e.props, handle, owner);
  tags_.Raw(100, "AcDb2dPolyline");
  tags_.Int(66, 1);
  tags_.Xyz(10, {0, 0});
  tags_.Int(70, e.closed ? 1 : 0);
  for (const Vertex& v : e.vertices) {
    // Vertices repeat the polyline's layer and other properties. Their handles are taken in
    // writing order, from the number Count_Sub_Entity_Handles reckoned with for the seed.
    Write_Common("VERTEX", e.props, plan_.Next_Free(), owner);
    tags_.Raw(100, "AcDbVertex");
    tags_.Raw(100, "AcDb2dVertex");
    tags_.Xyz(10, v.p);
    tags_.Real(40, v.start_width);
    tags_.Real(41, v.end_width);
    if (v.bulge != 0) tags_.Real(42, v.bulge);
    tags_.Int(70, 0);
  }
  Write_Common("SEQEND", e.props, plan_.Next_Free(), owner);
}

void DocumentWriter::Write_Hatch_Loop(const HatchLoop& loop) {
  tags_.Int(92, 3);  // external, polyline
  // Group 72 announces a bulge for every point of the loop, so it is all or none. If bulges holds
  // 2 values for 4 points, the last two points get 0.
  const bool bulged = !loop.bulges.empty();
  tags_.Int(72, bulged ? 1 : 0);
  tags_.Int(73, 1);
  tags_.Int(93, static_cast<long long>(loop.points.size()));
  for (std::size_t i = 0; i < loop.points.size(); ++i) {
    tags_.Xy(10, loop.points[i]);
    if (bulged) tags_.Real(42, i < loop.bulges.size() ? loop.bulges[i] : 0.0);
  }
  tags_.Int(97, 0);
}

// Readers depend on the order of groups here: 91, 78 and 79 each give a count, and just that many
// loops, lines or dashes must follow. The loops stand before 75, the pattern after 76.
void DocumentWriter::Write_Hatch(const Hatch& e, std::uint64_t handle, Owner owner) {
  Write_Common("HATCH", e.props, handle, owner);
  tags_.Raw(100, "AcDbHatch");
  tags_.Xyz(10, {0, 0});
  tags_.Real(210, 0);
  tags_.Real(220, 0);
  tags_.Real(230, 1);
  // A solid fill without a pattern name gets SOLID; a name that is set is kept.
  tags_.Name(2, e.solid && e.pattern_name.empty() ? std::string_view("SOLID") : std::string_view(e.pattern_name));
  tags_.Int(70, e.solid ? 1 : 0);
  tags_.Int(71, e.associative ? 1 : 0);
  tags_.Int(91, static_cast<long long>(e.loops.size()));
  for (const HatchLoop& loop : e.loops) Write_Hatch_Loop(loop);
  tags_.Int(75, 0);
  tags_.Int(76, e.solid ? 1 : static_cast<int>(e.pattern_type));
  // A solid fill has no pattern, so angle, scale and lines are left out whole rather than written
  // as zeros.
  if (!e.solid) {
    tags_.Degrees(52, e.pattern_angle);
    tags_.Real(41, e.pattern_scale);
    tags_.Int(77, 0);
    // The lines are already scaled and rotated; a reader draws them as they stand.
    tags_.Int(78, static_cast<long long>(e.pattern_lines.size()));
    for (const PatternLine& line : e.pattern_lines) {
      tags_.Degrees(53, line.angle);
      tags_.Real(43, line.base.x);
      tags_.Real(44, line.base.y);
      tags_.Real(45, line.offset.x);
      tags_.Real(46, line.offset.y);
      // A line without dashes writes 0 here and no 49, which makes it continuous.
      tags_.Int(79, static_cast<long long>(line.dashes.size()));
      for (double dash : line.dashes) tags_.Real(49, dash);
    }
  }
  tags_.Int(98, 0);
}

// Refers to the block by name. Plan_Names_Used has made sure that a name that is not empty has a
// record, if only that of an empty block.
void DocumentWriter::Write_Block_Ref(const BlockRef& e, std::uint64_t handle, Owner owner) {
  Write_Common("INSERT", e.props, handle, owner);
  tags_.Raw(100, "AcDbBlockReference");
  tags_.Name(2, e.block_name);
  tags_.Xyz(10, e.insertion);
  tags_.Real(41, e.x_scale);
  tags_.Real(42, e.y_scale);
  tags_.Real(43, e.z_scale);
  tags_.Degrees(50, e.rotation);
}

void DocumentWriter::Write_Line(const Line& e, std::uint64_t handle, Owner owner) {
  Write_Common("LINE", e.props, handle, owner);
  tags_.Raw(100, "AcDbLine");
  tags_.Xyz(10, e.start);
  tags_.Xyz(11, e.end);
}

void DocumentWriter::Write_Circle(const Circle& e, std::uint64_t handle, Owner owner) {
  Write_Common("CIRCLE", e.props, handle, owner);
  tags_.Raw(100, "AcDbCircle");
  tags_.Xyz(10, e.center);
  tags_.Real(40, e.radius);
}

// An arc is stored as a circle with an extra part: centre and radius stand under AcDbCircle, the
// angles under AcDbArc. The angles are held in radians and leave in degrees.
void DocumentWriter::Write_Arc(const Arc& e, std::uint64_t handle, Owner owner) {
  Write_Common("ARC", e.props, handle, owner);
  tags_.Raw(100, "AcDbCircle");
  tags_.Xyz(10, e.center);
  tags_.Real(40, e.radius);
  tags_.Raw(100, "AcDbArc");
  tags_.Degrees(50, e.start_angle);
  tags_.Degrees(51, e.end_angle);
}

void DocumentWriter::Write_Solid(const Solid& e, std::uint64_t handle, Owner owner) {
  Write_Common("SOLID", e.props, handle, owner);
  tags_.Raw(100, "AcDbTrace");
  // Corner i uses groups 10 + i, 20 + i and 30 + i, so the last one has 13, 23 and 33. Corners go
  // out in the order they are stored.
  for (int i = 0; i < 4; ++i) tags_.Xyz(10 + i, e.corners[i]);
}

void DocumentWriter::Write_Point(const PointEntity& e, std::uint64_t handle, Owner owner) {
  Write_Common("POINT", e.props, handle, owner);
  tags_.Raw(100, "AcDbPoint");
  tags_.Xyz(10, e.location);
}

// ------------------------------------------------------------------------------------ saving

// Writes straight to a file descriptor; the tag writer already hands over large blocks.
class FdStreamBuf : public std::streambuf {
 public:
  // Uses the descriptor without owning it; Save_Dxf closes it once the stream is gone.
  explicit FdStreamBuf(int fd) : fd_(fd) {}
  bool Failed() const { return failed_; }

 protected:
  // write may take only part of the data, so the loop goes on from there: if 600 of 1000 bytes
  // were taken, the next call sends 400. An interrupted call is repeated. A result of 0 counts as
  // failure, as retrying might never end. failed_ stays set, so later calls return 0 at once.
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    std::streamsize done = 0;
    while (done < size && !failed_) {
      ssize_t n = ::write(fd_, data + done, static_cast<std::size_t>(size - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failed_ = true;
        break;
      }
      done += n;
    }
    return done;
  }
  // There is no put area, so a single character lands here and goes out as its own write call. An
  // eof argument carries no character and is answered with success.
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
  }

 private:
  int fd_;
  bool failed_ = false;
};

// mkstemp makes the file private; a saved drawing gets the mode of the file it replaces, or the
// usual one for a new file.
mode_t Mode_For(const std::string& path) {
  // Has to run before the rename, while path still names the old file.
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  // The mask can only be read by setting it, so the old value is put back at once. A mask of 022
  // gives a new file the mode 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Folder to sync after the rename: "a.dxf" gives ".", "/x/a.dxf" gives "/x". A slash at position 0
// needs its own case, as "/a.dxf" would otherwise give an empty path.
std::string Folder_Of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string program_comment;

}  // namespace

void Set_Program_Comment(std::string text) { program_comment = std::move(text); }
// Returns a reference to the shared text, so the next Set_Program_Comment changes what a holder
// sees; copy it to keep it.
const std::string& Program_Comment() { return program_comment; }

// Uses a fresh DocumentWriter for each call, as planning fills its members. On failure the stream
// may already hold part of the drawing.
base::Status Write_Dxf(const Drawing& drawing, std::ostream& out, const DxfWriteOptions& options) {
  DocumentWriter writer(drawing, out, options);
  return writer.Write();
}

base::Status Save_Dxf(const Drawing& drawing, const std::string& path, const DxfWriteOptions& options) {
  // Streamed into a temporary file beside the target and renamed over it: a big drawing is never
  // held in memory as text, and a failed save leaves the old file as it was.
  std::string temp = path + ".XXXXXX";
  // mkstemp replaces the X's in place, so from here temp holds the real name, which rename and
  // unlink need. Being in the target's folder keeps the rename within one file system.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    return base::Status::Failure("Cannot write the drawing file " + path + ": " + std::strerror(errno));
  }
  base::Status status;
  {
    FdStreamBuf buffer(fd);
    std::ostream out(&buffer);
    status = Write_Dxf(drawing, out, options);
    if (status.ok && (buffer.Failed() || !out)) {
      status = base::Status::Failure("Cannot write the drawing file " + path + ": " + std::strerror(errno));
    }
  }
  // The data must be on disk before the name points to it. Otherwise a crash after the rename
  // could leave an incomplete drawing where the old one was.
  if (status.ok && ::fsync(fd) != 0) {
    status = base::Status::Failure("Cannot write the drawing file " + path + ": " + std::strerror(errno));
  }
  ::fchmod(fd, Mode_For(path));
  // The descriptor is closed after a failure as well, but then an error here is not reported, so
  // the first message is kept.
  if (::close(fd) != 0 && status.ok) {
    status = base::Status::Failure("Cannot write the drawing file " + path + ": " + std::strerror(errno));
  }
  // Replaces the old drawing in one step: another program opening path gets either the old file or
  // the new one.
  if (status.ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    status = base::Status::Failure("Cannot write the drawing file " + path + ": " + std::strerror(errno));
  }
  // Failures after mkstemp all meet here, so the temporary file is removed in one place and the
  // target stays untouched.
  if (!status.ok) {
    ::unlink(temp.c_str());
    return status;
  }
  // Syncing the folder makes the rename itself last through a crash. An error here does not change
  // the status, as the new drawing is already in place.
  int dir = ::open(Folder_Of(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return status;
}

}  // namespace vever::cadhost
