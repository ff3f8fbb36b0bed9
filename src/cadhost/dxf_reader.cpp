/*
 * Parses the bytes of an ASCII DXF file into a Drawing. Read_Dxf screens the input and then runs a
 * DocumentReader, which holds one current record and hands it down from section to table, block or
 * entity. Tables are collected apart and put into the drawing at the end, when block cycles are
 * broken and entity handles settled. Damage that leaves the structure in doubt throws
 * DxfFormatError, which becomes the result's error; smaller oddities are listed as issues and
 * reading goes on.
 */
#include "cadhost/dxf_reader.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "base/atomic_file.h"
#include "base/text_codec.h"
#include "cadhost/dxf_block_cycles.h"
#include "cadhost/dxf_handles.h"
#include "cadhost/dxf_names.h"
#include "cadhost/dxf_numbers.h"
#include "cadhost/dxf_strings.h"
#include "cadhost/dxf_tag_reader.h"

namespace vever::cadhost {

namespace {

constexpr double kPi = 3.14159265358979323846;

[[noreturn]] void Fail(const DxfTag& tag, const std::string& message) { throw DxfFormatError{tag.line, message}; }
// A value that is not what its group code needs: the message names the value's own line.
[[noreturn]] void Fail_Value(const DxfTag& tag, const std::string& needed) {
  throw DxfFormatError{tag.line + 1, "group code " + std::to_string(tag.code) + " needs " + needed};
}

double Real_Of(const DxfTag& tag) {
  auto value = Parse_Real(tag.value);
  if (!value) Fail_Value(tag, "a number");
  return *value;
}

// The file holds degrees; the parsed result is in radians, as the geometry code here expects. Text
// that is no angle ends the whole read, as it does for the other value helpers.
double Radians_Of(const DxfTag& tag) {
  auto value = Parse_Degrees(tag.value);
  if (!value) Fail_Value(tag, "an angle");
  return *value;
}

long long Int_Of(const DxfTag& tag) {
  auto value = Parse_Integer(tag.value);
  if (!value) Fail_Value(tag, "an integer");
  return *value;
}

// A count that drives the layout of the tags after it; never used to reserve memory.
std::size_t Count_Of(const DxfTag& tag) {
  long long value = Int_Of(tag);
  // Without this test, -1 would turn into the largest size_t and the loops over the count would
  // run until the tags gave out.
  if (value < 0) Fail_Value(tag, "a count, not " + std::to_string(value));
  return static_cast<std::size_t>(value);
}

// Strips spaces and tabs at both ends and returns a view into the same characters, so the text
// passed in must outlive the result.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

bool Is(std::string_view value, std::string_view keyword) { return Trimmed(value) == keyword; }

// Tags of one record read in order, for the entities whose layout is count-driven (HATCH).
class TagCursor {
 public:
  // Keeps a reference to the record, so the reader must not advance while a cursor is in use.
  TagCursor(const DxfRecord& record, std::size_t pos = 0) : record_(record), pos_(pos) {}
  bool At_End() const { return pos_ >= record_.tags.size(); }
  // Answers false beyond the last tag, so callers can look ahead without testing for the end.
  bool Peek(int code, std::size_t ahead = 0) const {
    return pos_ + ahead < record_.tags.size() && record_.tags[pos_ + ahead].code == code;
  }
  // Insists on the given code, which is how a wrong count or a lost tag in a hatch is noticed.
  // When the tags have run out, the error points at the last one, or at the record's head if it
  // has none.
  const DxfTag& Take(int code) {
    if (At_End()) {
      Fail(record_.tags.empty() ? record_.head : record_.tags.back(),
           std::string(Trimmed(record_.Type())) + ": group code " + std::to_string(code) + " missing");
    }
    const DxfTag& tag = record_.tags[pos_];
    if (tag.code != code) {
      Fail(tag, std::string(Trimmed(record_.Type())) + ": expected group code " + std::to_string(code) +
                    ", found " + std::to_string(tag.code));
    }
    ++pos_;
    return tag;
  }
  // Does not test for the end: call it only after At_End has said false.
  const DxfTag& Take_Any() { return record_.tags[pos_++]; }
  std::size_t Position() const { return pos_; }

 private:
  const DxfRecord& record_;
  std::size_t pos_;
};

Point Point_On_Circle(Point c, double r, double angle) { return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)}; }

// Boundary of a hatch edge loop as points with bulges.
class EdgeLoopBuilder {
 public:
  void Add_Point(Point p, double bulge = 0) {
    // Edges share end points, so a point equal to the last one is merged. The kept point takes
    // over a new bulge: after a line from (0,0) to (1,0), an arc starting at (1,0) sets the bulge
    // of that second point instead of adding a third.
    if (!loop_.points.empty() && Close(loop_.points.back(), p)) {
      if (bulge != 0) loop_.bulges.back() = bulge;
      return;
    }
    loop_.points.push_back(p);
    loop_.bulges.push_back(bulge);
  }
  void Add_Line(Point a, Point b) {
    Add_Point(a);
    Add_Point(b);
  }
  // An arc from angle a0 sweeping `sweep` radians (negative = clockwise), as bulged segments of at
  // most a half turn each.
  void Add_Arc(Point c, double r, double a0, double sweep) {
    // The small subtraction stops rounding noise from adding a piece. A full circle gives 2 pieces
    // of a half turn with bulge tan(pi/4) = 1, and a quarter turn gives 1 piece with bulge
    // tan(pi/8), about 0.414. A zero sweep still counts as one piece, which avoids a division by
    // zero.
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kPi - 1e-9)));
    double step = sweep / pieces;
    for (int i = 0; i < pieces; ++i) {
      Add_Point(Point_On_Circle(c, r, a0 + step * i), std::tan(step / 4));
    }
    // The end point carries no bulge of its own; an edge that starts there may still supply one.
    Add_Point(Point_On_Circle(c, r, a0 + sweep));
  }
  HatchLoop Finish() {
    // A loop closes by itself, so a last point that repeats the first is dropped along with its
    // bulge. A full circle thus ends as two points with bulge 1 each.
    if (loop_.points.size() > 1 && Close(loop_.points.front(), loop_.points.back())) {
      loop_.points.pop_back();
      loop_.bulges.pop_back();
    }
    // An empty bulge list stands for straight segments throughout, so a list of zeros is not kept.
    if (std::all_of(loop_.bulges.begin(), loop_.bulges.end(), [](double b) { return b == 0; })) {
      loop_.bulges.clear();
    }
    return std::move(loop_);
  }

 private:
  // The tolerance is absolute and applies to each axis on its own, in drawing units.
  static bool Close(Point a, Point b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; }
  HatchLoop loop_;
};

// Sweep from the DXF start and end angles (radians) of a hatch arc edge; clockwise edges store the
// angles mirrored.
void Arc_Edge_Angles(double start, double end, bool ccw, double& a0, double& sweep) {
  if (ccw) {
    a0 = start;
    // fmod keeps the sign of its first argument, so a result of zero or less is lifted by a full
    // turn and the sweep lies above 0 and up to 2 pi. From 270 to 90 degrees the difference is
    // -180, which becomes 180; equal angles give a full circle.
    sweep = std::fmod(end - start, 2 * kPi);
    if (sweep <= 0) sweep += 2 * kPi;
  } else {
    // Mirroring negates both angles. A clockwise edge from 0 to 90 degrees starts at 0 and sweeps
    // -90, ending at -90.
    a0 = -start;
    sweep = std::fmod(end - start, 2 * kPi);
    if (sweep <= 0) sweep += 2 * kPi;
    sweep = -sweep;
  }
}

// Works with one record of lookahead. The section, table and block readers leave record_ on the
// record that stopped them, and the readers that consume entities move past what they used.
// Readers of a single record, such as Read_Line, leave it in place for Entity_Of_Record to pass. A
// reader is good for one document, since Read moves the drawing out.
class DocumentReader {
 public:
  explicit DocumentReader(std::string_view bytes) : tags_(bytes) {}
  Drawing Read();
  std::vector<FileIssue>& Issues() { return issues_; }

 private:
  // Overwrites record_, so pointers and references to its tags must not be used afterwards; code
  // that needs the head later copies it first.
  bool Advance() { return has_record_ = tags_.Next_Record(record_); }
  void Issue(int line, std::string message) { issues_.push_back(FileIssue{line, std::move(message)}); }
  // Code page bytes are decoded first and the Unicode escapes in the resulting text second.
  std::string Text_Of(const DxfTag& tag) { return Decode_Unicode_Escapes(decoder_.Decode(tag.value)); }
  // The trimmed view points into a temporary, so it is copied into a string within the same
  // expression.
  std::string Name_Of(const DxfTag& tag) { return std::string(Trimmed(Text_Of(tag))); }

  void Read_Section();
  void Skip_Section();
  void Read_Header();
  void Read_Tables();
  void Read_Table_Record();
  void Read_Blocks();
  void Read_Entities(std::vector<Entity>* model, std::vector<Entity>* paper, std::string_view end);
  void Finish_Drawing();
  void Assign_Handles();
  void Ensure_Standard_Entries();

  bool Read_Common(const DxfTag& tag, EntityProps& props, bool& paper);
  EntityProps Props_Of_Record(bool& paper);
  std::optional<Entity> Entity_Of_Record(bool& paper);
  Text Read_Text(EntityProps props);
  Text Read_Mtext(EntityProps props);
  LwPolyline Read_Lw_Polyline(EntityProps props);
  Entity Read_Polyline(EntityProps props);
  Hatch Read_Hatch(EntityProps props);
  HatchLoop Read_Hatch_Loop(TagCursor& cursor);
  void Read_Edges(TagCursor& cursor, EdgeLoopBuilder& builder);
  BlockRef Read_Insert(EntityProps props);
  Line Read_Line(EntityProps props);
  Circle Read_Circle(EntityProps props);
  Arc Read_Arc(EntityProps props);
  Solid Read_Solid(EntityProps props);
  PointEntity Read_Point(EntityProps props);
  void Skip_Sequence();

  DxfTagReader tags_;
  DxfRecord record_;
  bool has_record_ = false;
  DxfStringDecoder decoder_;
  Drawing drawing_;
  std::vector<FileIssue> issues_;
  std::uint64_t handseed_ = 0;
  bool saw_eof_ = false;
  bool read_tables_ = false;
  std::string table_;  // the TABLE being read
  // Collected here rather than in drawing_, so that a file without a TABLES section leaves the
  // drawing's initial tables alone.
  std::vector<Layer> layers_;
  std::vector<Linetype> linetypes_;
  std::vector<TextStyle> styles_;
  DxfNameSet layer_names_, linetype_names_, style_names_, block_names_;
};

Drawing DocumentReader::Read() {
  drawing_.model_space.clear();
  Advance();
  while (has_record_) {
    // Whatever follows EOF is not looked at. A file that stops between sections without EOF is
    // still read, with an issue; one that stops inside a section fails in Read_Section.
    if (Is(record_.Type(), "EOF")) {
      saw_eof_ = true;
      break;
    }
    if (!Is(record_.Type(), "SECTION")) {
      Fail(record_.head, "expected SECTION, found '" + std::string(Trimmed(record_.Type())) + "'");
    }
    Read_Section();
  }
  if (!saw_eof_) Issue(tags_.Line(), "the file has no EOF record");
  Finish_Drawing();
  return std::move(drawing_);
}

// Starts on the SECTION record and ends past the matching ENDSEC. Each branch must leave record_
// on that ENDSEC, which is checked once for all of them below.
void DocumentReader::Read_Section() {
  // A copy, because the branches advance and replace record_.
  const DxfTag head = record_.head;
  if (record_.tags.empty() || record_.tags[0].code != 2) Fail(head, "SECTION without a name");
  std::string name(Trimmed(record_.tags[0].value));
  if (name == "HEADER") {
    // Runs before advancing, unlike the other branches: the header variables have no 0 tags of
    // their own, so they are part of the SECTION record itself.
    Read_Header();
    Advance();
  } else if (name == "TABLES") {
    Advance();
    Read_Tables();
  } else if (name == "BLOCKS") {
    Advance();
    Read_Blocks();
  } else if (name == "ENTITIES") {
    Advance();
    Read_Entities(&drawing_.model_space, &drawing_.paper_space, "ENDSEC");
  } else {
    // Sections the drawing has no use for, such as CLASSES and OBJECTS, are passed over by record
    // without looking at their content.
    Advance();
    Skip_Section();
  }
  // The input is used up, so the error takes the line where the tag reader stopped.
  if (!has_record_) Fail(DxfTag{0, {}, tags_.Line()}, "section " + name + " is not closed (truncated?)");
  if (!Is(record_.Type(), "ENDSEC")) {
    Fail(record_.head, "section " + name + " ends with '" + std::string(Trimmed(record_.Type())) + "'");
  }
  Advance();
}

void DocumentReader::Skip_Section() {
  while (has_record_ && !Is(record_.Type(), "ENDSEC")) Advance();
}

// The header is one record: 9 names a variable, the tags after it are its value.
void DocumentReader::Read_Header() {
  // The first pass looks only for the code page and version. The names read in the second pass
  // need the decoder those select, and the variables may come in any order.
  std::string_view codepage, version;
  // Gives null when a variable is the last tag or is directly followed by another variable, so
  // that the next name is not taken for its value.
  auto value_after = [&](std::size_t i) -> const DxfTag* {
    return i + 1 < record_.tags.size() && record_.tags[i + 1].code != 9 ? &record_.tags[i + 1] : nullptr;
  };
  // Tag 0 is the section's name, so the variables start at 1.
  for (std::size_t i = 1; i < record_.tags.size(); ++i) {
    if (record_.tags[i].code != 9) continue;
    std::string_view var = Trimmed(record_.tags[i].value);
    if (const DxfTag* v = value_after(i)) {
      if (var == "$DWGCODEPAGE") codepage = Trimmed(v->value);
      if (var == "$ACADVER") version = Trimmed(v->value);
    }
  }
  if (!decoder_.Select(codepage, version)) {
    Issue(record_.head.line, "unknown code page '" + std::string(codepage) + "', read as ANSI_1252");
  }
  // Scans as far as the next variable name. Parse_Real is used directly here, so a malformed or
  // infinite limit means no limit instead of failing the file.
  auto point_after = [&](std::size_t i) -> std::optional<Point> {
    std::optional<double> x, y;
    for (std::size_t j = i + 1; j < record_.tags.size() && record_.tags[j].code != 9; ++j) {
      if (record_.tags[j].code == 10) x = Parse_Real(record_.tags[j].value);
      if (record_.tags[j].code == 20) y = Parse_Real(record_.tags[j].value);
    }
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
    return Point{*x, *y};
  };
  std::optional<Point> limits_min, limits_max;
  for (std::size_t i = 1; i < record_.tags.size(); ++i) {
    if (record_.tags[i].code != 9) continue;
    std::string_view var = Trimmed(record_.tags[i].value);
    // Limits are looked up before the test for a value, since point_after does its own search and
    // gives nothing when there are no coordinates.
    if (var == "$LIMMIN") limits_min = point_after(i);
    if (var == "$LIMMAX") limits_max = point_after(i);
    const DxfTag* v = value_after(i);
    if (!v) continue;
    if (var == "$HANDSEED") {
      handseed_ = Parse_Handle(v->value);
    } else if (var == "$CLAYER") {
      drawing_.active_layer = Name_Of(*v);
    } else if (var == "$CELTYPE") {
      drawing_.active_linetype = Name_Of(*v);
    } else if (var == "$TEXTSTYLE") {
      drawing_.active_text_style = Name_Of(*v);
    }
  }
  // Limits of no size are no sheet.
  if (limits_min && limits_max && limits_max->x > limits_min->x && limits_max->y > limits_min->y) {
    drawing_.limits = Limits{*limits_min, *limits_max};
  }
}

// ------------------------------------------------------------------------------------ tables

void DocumentReader::Read_Tables() {
  read_tables_ = true;
  while (has_record_ && !Is(record_.Type(), "ENDSEC")) {
    std::string_view type = Trimmed(record_.Type());
    // The first name tag of TABLE opens a table and ENDTAB closes it. Records outside a table, or
    // in one without a name, are passed over because table_ is empty then.
    if (type == "TABLE") {
      table_.clear();
      for (auto& tag : record_.tags) {
        if (tag.code == 2) {
          table_ = std::string(Trimmed(tag.value));
          break;
        }
      }
    } else if (type == "ENDTAB") {
      table_.clear();
    } else if (!table_.empty()) {
      Read_Table_Record();
    }
    Advance();
  }
}

void DocumentReader::Read_Table_Record() {
  std::string_view type = Trimmed(record_.Type());
  // Shared by the three kinds of table entry. An entry without a name is dropped quietly and a
  // repeated one is reported, so a name refers to one entry in the final table.
  auto keep_first = [&](auto& list, DxfNameSet& names, auto item) {
    if (item.name.empty()) return;
    if (!names.Insert(item.name)) {
      Issue(record_.head.line, std::string(type) + " '" + item.name + "' defined twice; the first is kept");
      return;
    }
    list.push_back(std::move(item));
  };
  if (type == "LAYER") {
    Layer layer;
    for (auto& tag : record_.tags) {
      if (tag.code == 2) layer.name = Name_Of(tag);
      // Negative colours are let through, since DXF marks a layer that is switched off by negating
      // its colour. Clamping before the cast keeps a huge number from overflowing int.
      if (tag.code == 62) layer.color = static_cast<int>(std::clamp<long long>(Int_Of(tag), -256, 256));
      if (tag.code == 6) layer.linetype = Name_Of(tag);
    }
    keep_first(layers_, layer_names_, layer);
  } else if (type == "LTYPE") {
    Linetype linetype;
    for (auto& tag : record_.tags) {
      if (tag.code == 2) linetype.name = Name_Of(tag);
      if (tag.code == 3) linetype.description = Text_Of(tag);
      // One element for each 49 tag, in file order, which is the order of the dash pattern.
      if (tag.code == 49) linetype.elements.push_back(Real_Of(tag));
    }
    keep_first(linetypes_, linetype_names_, linetype);
  } else if (type == "STYLE") {
    TextStyle style;
    // Judged after the loop, so the flags count wherever they stand among the tags.
    long long flags = 0;
    for (auto& tag : record_.tags) {
      if (tag.code == 2) style.name = Name_Of(tag);
      if (tag.code == 70) flags = Int_Of(tag);
      if (tag.code == 3) style.font_file = Text_Of(tag);
      if (tag.code == 4) style.bigfont_file = Text_Of(tag);
      if (tag.code == 41) style.width_factor = Real_Of(tag);
      if (tag.code == 50) style.oblique = Radians_Of(tag);
      if (tag.code == 40) style.fixed_height = Real_Of(tag);
    }
    if ((flags & 1) == 0) keep_first(styles_, style_names_, style);  // flag 1: a shape file, not a text style
  }
}

// ------------------------------------------------------------------------------------ blocks

void DocumentReader::Read_Blocks() {
  while (has_record_ && !Is(record_.Type(), "ENDSEC")) {
    if (!Is(record_.Type(), "BLOCK")) {
      Issue(record_.head.line, "'" + std::string(Trimmed(record_.Type())) + "' outside a block is ignored");
      Advance();
      continue;
    }
    BlockDef block;
    for (auto& tag : record_.tags) {
      if (tag.code == 2) block.name = Name_Of(tag);
      if (tag.code == 10) block.base.x = Real_Of(tag);
      if (tag.code == 20) block.base.y = Real_Of(tag);
    }
    // Kept for messages about the whole block, because record_ moves on while its entities are
    // read.
    const DxfTag head = record_.head;
    Advance();
    std::string upper = base::To_Upper_Ascii(block.name);
    // Layout blocks hold the content of model and paper space (every paper layout goes to paper space).
    const bool model = upper == "*MODEL_SPACE";
    // A test for the prefix: *Paper_Space, *Paper_Space0 and further layouts all match, in any
    // case.
    const bool paper = upper.rfind("*PAPER_SPACE", 0) == 0;
    if (model) {
      // Both targets are the same list, so a paper flag on an entity inside a block cannot move it
      // elsewhere.
      Read_Entities(&drawing_.model_space, &drawing_.model_space, "ENDBLK");
    } else if (paper) {
      Read_Entities(&drawing_.paper_space, &drawing_.paper_space, "ENDBLK");
    } else {
      Read_Entities(&block.entities, &block.entities, "ENDBLK");
    }
    // Read_Entities also stops at ENDSEC and at the end of input, so both ways of leaving a block
    // open are caught here.
    if (!has_record_) Fail(head, "block '" + block.name + "' has no ENDBLK (truncated?)");
    if (!Is(record_.Type(), "ENDBLK")) Fail(record_.head, "block '" + block.name + "' is not closed by ENDBLK");
    if (model || paper) {
      // already placed
    } else if (block.name.empty()) {
      Issue(head.line, "a block without a name is ignored");
    } else if (!block_names_.Insert(block.name)) {
      // The entities of the repeated block have been read to keep the position right, and go away
      // with it.
      Issue(head.line, "block '" + block.name + "' defined twice; the first is kept");
    } else {
      drawing_.blocks.push_back(std::move(block));
    }
    Advance();
  }
}

// ---------------------------------------------------------------------------------- entities

void DocumentReader::Read_Entities(std::vector<Entity>* model, std::vector<Entity>* paper, std::string_view end) {
  // There is no Advance in this loop: Entity_Of_Record moves on by itself, past several records
  // for a polyline. ENDSEC stops it too, so an unclosed block does not run into the next section.
  while (has_record_ && !Is(record_.Type(), end) && !Is(record_.Type(), "ENDSEC")) {
    bool in_paper = false;
    std::optional<Entity> entity = Entity_Of_Record(in_paper);
    if (entity) (in_paper ? paper : model)->push_back(std::move(*entity));
  }
}

// Takes the tags that entity types share and returns whether the tag was one of them. The paper
// flag changes only when group 67 is present, so the caller must set it beforehand.
bool DocumentReader::Read_Common(const DxfTag& tag, EntityProps& props, bool& paper) {
  switch (tag.code) {
    case 5: props.handle = std::string(Trimmed(tag.value)); return true;
    case 8: props.layer = Name_Of(tag); return true;
    case 6: props.linetype = Name_Of(tag); return true;
    case 62: {
      long long color = Int_Of(tag);
      // An entity colour must lie in 0 to 256; anything else, negative values included, is
      // reported and becomes by layer.
      if (color < 0 || color > 256) {
        Issue(tag.line, "colour " + std::to_string(color) + " read as by layer");
        color = kColorByLayer;
      }
      props.color = static_cast<int>(color);
      return true;
    }
    case 48: props.linetype_scale = Real_Of(tag); return true;
    case 67: paper = Int_Of(tag) == 1; return true;
    default: return false;
  }
}

EntityProps DocumentReader::Props_Of_Record(bool& paper) {
  EntityProps props;
  // A full pass of its own over the tags; the reader for the type then goes through the same tags
  // again for its own codes.
  for (auto& tag : record_.tags) Read_Common(tag, props, paper);
  return props;
}

// Reads the entity at the current record and moves past it (with its vertices or attributes).
std::optional<Entity> DocumentReader::Entity_Of_Record(bool& paper) {
  std::string type(Trimmed(record_.Type()));
  EntityProps props = Props_Of_Record(paper);
  std::optional<Entity> entity;
  if (type == "TEXT") {
    entity = Read_Text(std::move(props));
  } else if (type == "MTEXT") {
    entity = Read_Mtext(std::move(props));
  } else if (type == "LWPOLYLINE") {
    entity = Read_Lw_Polyline(std::move(props));
  } else if (type == "POLYLINE") {
    // Returns at once, because the Advance at the end would skip the entity that follows.
    return Read_Polyline(std::move(props));  // has moved past SEQEND
  } else if (type == "HATCH") {
    entity = Read_Hatch(std::move(props));
  } else if (type == "INSERT") {
    bool attributes = false;
    // The flag is read before Advance replaces the record. It says that ATTRIB records up to a
    // SEQEND follow, which have to be skipped as well.
    for (auto& tag : record_.tags) {
      if (tag.code == 66) attributes = Int_Of(tag) == 1;
    }
    entity = Read_Insert(std::move(props));
    Advance();
    if (attributes) {
      Issue(record_.head.line, "attributes of a block reference are not kept");
      Skip_Sequence();
    }
    return entity;
  } else if (type == "LINE") {
    entity = Read_Line(std::move(props));
  } else if (type == "CIRCLE") {
    entity = Read_Circle(std::move(props));
  } else if (type == "ARC") {
    entity = Read_Arc(std::move(props));
  } else if (type == "SOLID") {
    entity = Read_Solid(std::move(props));
  } else if (type == "POINT") {
    entity = Read_Point(std::move(props));
  } else if (type == "VERTEX" || type == "SEQEND" || type == "ATTRIB") {
    // Leaves the entity empty, so the caller adds nothing, but the record is still passed.
    Issue(record_.head.line, type + " without its polyline or block reference is ignored");
  } else {
    // Types not modelled keep their name and common properties, so they still have a place and a
    // handle in the drawing.
    entity = UnknownEntity{std::move(props), type};
  }
  Advance();
  return entity;
}

// Skips records up to and including SEQEND.
void DocumentReader::Skip_Sequence() {
  while (has_record_ && !Is(record_.Type(), "SEQEND")) {
    // Stops without consuming the end marker, so a lost SEQEND costs at most the rest of this
    // block or section and the callers still find their end.
    if (Is(record_.Type(), "ENDSEC") || Is(record_.Type(), "ENDBLK")) return;
    Advance();
  }
  if (has_record_) Advance();
}

Text DocumentReader::Read_Text(EntityProps props) {
  Text text;
  text.props = std::move(props);
  for (auto& tag : record_.tags) {
    switch (tag.code) {
      case 1: text.text = Decode_Text_Codes(Text_Of(tag)); break;
      case 10: text.insertion.x = Real_Of(tag); break;
      case 20: text.insertion.y = Real_Of(tag); break;
      case 11: text.alignment_point.x = Real_Of(tag); break;
      case 21: text.alignment_point.y = Real_Of(tag); break;
      case 40: text.height = Real_Of(tag); break;
      case 41: text.width_factor = Real_Of(tag); break;
      case 50: text.rotation = Radians_Of(tag); break;
      case 51: text.oblique = Radians_Of(tag); break;
      case 7: text.style = Name_Of(tag); break;
      case 72: {
        long long h = Int_Of(tag);
        // Values outside the range would make no valid enumerator, so they fall back to left here
        // and to baseline below.
        text.halign = h >= 0 && h <= 5 ? static_cast<HAlign>(h) : HAlign::Left;
        break;
      }
      case 73: {
        long long v = Int_Of(tag);
        text.valign = v >= 0 && v <= 3 ? static_cast<VAlign>(v) : VAlign::Baseline;
        break;
      }
      default: break;
    }
  }
  return text;
}

Text DocumentReader::Read_Mtext(EntityProps props) {
  Text text;
  text.props = std::move(props);
  std::string raw;
  std::string last;
  Point direction{1, 0};
  bool has_direction = false;
  long long attachment = 1;
  for (auto& tag : record_.tags) {
    switch (tag.code) {
      // Chunks are only joined here. Formatting codes and escapes wait until the text is whole,
      // because one may be split between two chunks.
      case 3: raw += decoder_.Decode(tag.value); break;  // chunks before the last part in 1
      case 1: last = decoder_.Decode(tag.value); break;
      case 10: text.insertion.x = Real_Of(tag); break;
      case 20: text.insertion.y = Real_Of(tag); break;
      case 11: direction.x = Real_Of(tag); has_direction = true; break;
      case 21: direction.y = Real_Of(tag); has_direction = true; break;
      case 40: text.height = Real_Of(tag); break;
      case 50: text.rotation = Radians_Of(tag); break;
      case 71: attachment = Int_Of(tag); break;
      case 7: text.style = Name_Of(tag); break;
      default: break;
    }
  }
  // Formatting codes are stripped first, so a character that an escape produces is not mistaken
  // for the start of one.
  text.text = Decode_Text_Codes(Decode_Unicode_Escapes(Strip_Mtext_Codes(raw + last)));
  // A usable direction vector wins over the rotation in group 50, whichever comes first in the
  // record. Direction (0,1) gives 90 degrees; a zero vector has no angle and is ignored.
  if (has_direction && (direction.x != 0 || direction.y != 0)) text.rotation = std::atan2(direction.y, direction.x);
  if (attachment < 1 || attachment > 9) attachment = 1;
  static constexpr HAlign kColumns[] = {HAlign::Left, HAlign::Center, HAlign::Right};
  static constexpr VAlign kRows[] = {VAlign::Top, VAlign::Middle, VAlign::Bottom};
  // The nine attachment points run row by row from the top left. For 6, 5 % 3 = 2 picks the right
  // column and 5 / 3 = 1 the middle row.
  text.halign = kColumns[(attachment - 1) % 3];
  text.valign = kRows[(attachment - 1) / 3];
  text.alignment_point = text.insertion;
  return text;
}

LwPolyline DocumentReader::Read_Lw_Polyline(EntityProps props) {
  LwPolyline pline;
  pline.props = std::move(props);
  std::optional<double> constant_width;
  std::size_t declared = 0;
  const DxfTag* count_tag = nullptr;
  for (auto& tag : record_.tags) {
    // Looked up afresh for each tag, since adding a vertex may move the others in memory. It is
    // null before the first vertex, and vertex values found that early are ignored.
    Vertex* last = pline.vertices.empty() ? nullptr : &pline.vertices.back();
    switch (tag.code) {
      case 90: declared = Count_Of(tag); count_tag = &tag; break;
      case 70: pline.closed = (Int_Of(tag) & 1) != 0; break;
      case 43: constant_width = Real_Of(tag); break;
      // Group 10 opens a new vertex; the y, widths and bulge that follow belong to it until the
      // next 10.
      case 10: pline.vertices.push_back(Vertex{{Real_Of(tag), 0}}); break;
      case 20: if (last) last->p.y = Real_Of(tag); break;
      case 40: if (last) last->start_width = Real_Of(tag); break;
      case 41: if (last) last->end_width = Real_Of(tag); break;
      case 42: if (last) last->bulge = Real_Of(tag); break;
      default: break;
    }
  }
  // A count that disagrees points to lost or damaged tags, so the file is refused. Without a group
  // 90 there is nothing to compare.
  if (count_tag && declared != pline.vertices.size()) {
    Fail(*count_tag, "LWPOLYLINE declares " + std::to_string(declared) + " vertices but has " +
                         std::to_string(pline.vertices.size()));
  }
  if (constant_width) {
    for (auto& v : pline.vertices) {
      // Applied after the loop because the constant width may come anywhere. A vertex with a width
      // of its own at either end keeps both.
      if (v.start_width == 0 && v.end_width == 0) v.start_width = v.end_width = *constant_width;
    }
  }
  return pline;
}

// POLYLINE with its VERTEX records up to SEQEND; moves past them. Only 2D polylines are modelled.
Entity DocumentReader::Read_Polyline(EntityProps props) {
  Polyline2d pline;
  pline.props = std::move(props);
  long long flags = 0;
  double start_width = 0, end_width = 0;
  for (auto& tag : record_.tags) {
    if (tag.code == 70) flags = Int_Of(tag);
    if (tag.code == 40) start_width = Real_Of(tag);
    if (tag.code == 41) end_width = Real_Of(tag);
  }
  pline.closed = (flags & 1) != 0;
  const DxfTag head = record_.head;
  Advance();
  while (has_record_ && Is(record_.Type(), "VERTEX")) {
    // Each vertex starts with the polyline's default widths, which its own 40 and 41 tags replace.
    Vertex v{{}, start_width, end_width, 0};
    long long vertex_flags = 0;
    for (auto& tag : record_.tags) {
      switch (tag.code) {
        case 10: v.p.x = Real_Of(tag); break;
        case 20: v.p.y = Real_Of(tag); break;
        case 40: v.start_width = Real_Of(tag); break;
        case 41: v.end_width = Real_Of(tag); break;
        case 42: v.bulge = Real_Of(tag); break;
        case 70: vertex_flags = Int_Of(tag); break;
        default: break;
      }
    }
    if ((vertex_flags & 16) == 0) pline.vertices.push_back(v);  // 16: a spline frame point
    Advance();
  }
  if (!has_record_) Fail(head, "POLYLINE without SEQEND (truncated?)");
  // When SEQEND is absent, the current record is already the next entity or an end marker, so it
  // is left for the caller.
  if (Is(record_.Type(), "SEQEND")) {
    Advance();
  } else {
    Issue(head.line, "POLYLINE without SEQEND");
  }
  // Decided only now, after the vertices have been consumed; returning earlier would leave them
  // behind as stray records.
  if (flags & (8 | 16 | 64)) return UnknownEntity{pline.props, "POLYLINE"};  // 3D polyline or mesh
  return pline;
}

BlockRef DocumentReader::Read_Insert(EntityProps props) {
  BlockRef ref;
  ref.props = std::move(props);
  for (auto& tag : record_.tags) {
    switch (tag.code) {
      // The name is stored as written and not looked up, so a reference may come before its block
      // or have none.
      case 2: ref.block_name = Name_Of(tag); break;
      case 10: ref.insertion.x = Real_Of(tag); break;
      case 20: ref.insertion.y = Real_Of(tag); break;
      case 41: ref.x_scale = Real_Of(tag); break;
      case 42: ref.y_scale = Real_Of(tag); break;
      case 43: ref.z_scale = Real_Of(tag); break;
      case 50: ref.rotation = Radians_Of(tag); break;
      default: break;
    }
  }
  return ref;
}

Line DocumentReader::Read_Line(EntityProps props) {
  Line line;
  line.props = std::move(props);
  for (auto& tag : record_.tags) {
    switch (tag.code) {
      case 10: line.start.x = Real_Of(tag); break;
      case 20: line.start.y = Real_Of(tag); break;
      case 11: line.end.x = Real_Of(tag); break;
      case 21: line.end.y = Real_Of(tag); break;
      default: break;
    }
  }
  return line;
}

Circle DocumentReader::Read_Circle(EntityProps props) {
  Circle circle;
  circle.props = std::move(props);
  for (auto& tag : record_.tags) {
    if (tag.code == 10) circle.center.x = Real_Of(tag);
    if (tag.code == 20) circle.center.y = Real_Of(tag);
    if (tag.code == 40) circle.radius = Real_Of(tag);
  }
  return circle;
}

Arc DocumentReader::Read_Arc(EntityProps props) {
  Arc arc;
  arc.props = std::move(props);
  for (auto& tag : record_.tags) {
    switch (tag.code) {
      case 10: arc.center.x = Real_Of(tag); break;
      case 20: arc.center.y = Real_Of(tag); break;
      case 40: arc.radius = Real_Of(tag); break;
      case 50: arc.start_angle = Radians_Of(tag); break;
      case 51: arc.end_angle = Radians_Of(tag); break;
      default: break;
    }
  }
  return arc;
}

Solid DocumentReader::Read_Solid(EntityProps props) {
  Solid solid;
  solid.props = std::move(props);
  for (auto& tag : record_.tags) {
    // The last digit of the code is the corner: 12 and 22 fill x and y of corner 2. Corners the
    // file does not give keep their initial values.
    if (tag.code >= 10 && tag.code <= 13) solid.corners[tag.code - 10].x = Real_Of(tag);
    if (tag.code >= 20 && tag.code <= 23) solid.corners[tag.code - 20].y = Real_Of(tag);
  }
  return solid;
}

PointEntity DocumentReader::Read_Point(EntityProps props) {
  PointEntity point;
  point.props = std::move(props);
  for (auto& tag : record_.tags) {
    if (tag.code == 10) point.location.x = Real_Of(tag);
    if (tag.code == 20) point.location.y = Real_Of(tag);
  }
  return point;
}

// ------------------------------------------------------------------------------------- hatch

Hatch DocumentReader::Read_Hatch(EntityProps props) {
  Hatch hatch;
  hatch.props = std::move(props);
  // Hatch codes change meaning with position, 10 being an edge point in one place and a seed in
  // another, so the tags are taken in sequence: the head up to 91, then the loops, then the
  // pattern data.
  TagCursor cursor(record_);
  while (!cursor.At_End() && !cursor.Peek(91)) {
    const DxfTag& tag = cursor.Take_Any();
    if (tag.code == 2) hatch.pattern_name = Name_Of(tag);
    if (tag.code == 70) hatch.solid = (Int_Of(tag) & 1) != 0;
    if (tag.code == 71) hatch.associative = Int_Of(tag) != 0;
  }
  // Fails when the head loop ran to the end without finding a boundary count.
  std::size_t loops = Count_Of(cursor.Take(91));
  for (std::size_t i = 0; i < loops; ++i) hatch.loops.push_back(Read_Hatch_Loop(cursor));
  // A default for files without group 76, which replaces it in the loop below.
  hatch.pattern_type = hatch.solid ? PatternType::Predefined : PatternType::UserDefined;
  while (!cursor.At_End()) {
    const DxfTag& tag = cursor.Take_Any();
    switch (tag.code) {
      case 76: {
        long long type = Int_Of(tag);
        hatch.pattern_type = type >= 0 && type <= 2 ? static_cast<PatternType>(type) : PatternType::UserDefined;
        break;
      }
      case 52: hatch.pattern_angle = Radians_Of(tag); break;
      case 41: hatch.pattern_scale = Real_Of(tag); break;
      case 78: {
        // Each pattern line is a fixed sequence of codes with its own dash count, so the cursor
        // takes them strictly in order; a missing one fails instead of shifting the values after
        // it.
        std::size_t lines = Count_Of(tag);
        for (std::size_t i = 0; i < lines; ++i) {
          PatternLine line;
          line.angle = Radians_Of(cursor.Take(53));
          line.base.x = Real_Of(cursor.Take(43));
          line.base.y = Real_Of(cursor.Take(44));
          line.offset.x = Real_Of(cursor.Take(45));
          line.offset.y = Real_Of(cursor.Take(46));
          std::size_t dashes = Count_Of(cursor.Take(79));
          for (std::size_t d = 0; d < dashes; ++d) line.dashes.push_back(Real_Of(cursor.Take(49)));
          hatch.pattern_lines.push_back(std::move(line));
        }
        break;
      }
      case 98: {
        std::size_t seeds = Count_Of(tag);
        // Seed points are not kept. They are still taken one by one, which checks that as many are
        // there as the count promises.
        for (std::size_t i = 0; i < seeds; ++i) {
          Real_Of(cursor.Take(10));
          Real_Of(cursor.Take(20));
        }
        break;
      }
      default: break;
    }
  }
  return hatch;
}

HatchLoop DocumentReader::Read_Hatch_Loop(TagCursor& cursor) {
  long long flags = Int_Of(cursor.Take(92));
  HatchLoop loop;
  // Bit 2 marks a boundary given as one polyline; without it the loop is a list of separate edges.
  if (flags & 2) {
    bool bulged = Int_Of(cursor.Take(72)) != 0;
    // The closed flag is taken only to reach the vertex count behind it.
    cursor.Take(73);
    std::size_t count = Count_Of(cursor.Take(93));
    for (std::size_t i = 0; i < count; ++i) {
      double x = Real_Of(cursor.Take(10));
      loop.points.push_back({x, Real_Of(cursor.Take(20))});
      // A vertex without a bulge tag gets 0, so that the bulges stay matched with the points by
      // index.
      if (bulged) loop.bulges.push_back(cursor.Peek(42) ? Real_Of(cursor.Take(42)) : 0.0);
    }
  } else {
    EdgeLoopBuilder builder;
    Read_Edges(cursor, builder);
    loop = builder.Finish();
  }
  if (cursor.Peek(97)) {
    // Handles of the objects the boundary came from are passed over, leaving the cursor at the
    // next loop or the pattern data.
    std::size_t sources = Count_Of(cursor.Take(97));
    for (std::size_t i = 0; i < sources; ++i) cursor.Take(330);
  }
  return loop;
}

void DocumentReader::Read_Edges(TagCursor& cursor, EdgeLoopBuilder& builder) {
  std::size_t edges = Count_Of(cursor.Take(93));
  auto point = [&](int x_code) {
    // x is read in a statement of its own because the cursor has to take the two tags in file
    // order.
    double x = Real_Of(cursor.Take(x_code));
    return Point{x, Real_Of(cursor.Take(x_code + 10))};
  };
  for (std::size_t i = 0; i < edges; ++i) {
    const DxfTag& type_tag = cursor.Take(72);
    switch (Int_Of(type_tag)) {
      case 1: {
        // The first point needs its own statement: C++ does not fix the order in which two calls
        // in one argument list run, and each call moves the cursor.
        Point a = point(10);
        builder.Add_Line(a, point(11));
        break;
      }
      case 2: {
        Point c = point(10);
        double r = Real_Of(cursor.Take(40));
        double start = Radians_Of(cursor.Take(50));
        double end = Radians_Of(cursor.Take(51));
        bool ccw = Int_Of(cursor.Take(73)) != 0;
        double a0 = 0, sweep = 0;
        Arc_Edge_Angles(start, end, ccw, a0, sweep);
        builder.Add_Arc(c, r, a0, sweep);
        break;
      }
      case 3: {
        Point c = point(10);
        Point major = point(11);
        double ratio = Real_Of(cursor.Take(40));
        double start = Radians_Of(cursor.Take(50));
        double end = Radians_Of(cursor.Take(51));
        bool ccw = Int_Of(cursor.Take(73)) != 0;
        double t0 = 0, sweep = 0;
        Arc_Edge_Angles(start, end, ccw, t0, sweep);
        // The major axis is a vector from the centre, and the minor one is it turned by 90 degrees
        // and scaled: (4,0) with ratio 0.5 gives (0,2).
        Point minor{-major.y * ratio, major.x * ratio};
        constexpr int kSteps = 32;
        // 33 points make 32 straight pieces, both ends included. On a full ellipse the last point
        // falls on the first, and Finish drops it.
        for (int s = 0; s <= kSteps; ++s) {
          double t = t0 + sweep * s / kSteps;
          builder.Add_Point({c.x + major.x * std::cos(t) + minor.x * std::sin(t),
                             c.y + major.y * std::cos(t) + minor.y * std::sin(t)});
        }
        break;
      }
      case 4: {
        // Splines are kept as their control polygon.
        cursor.Take(94);
        // Knots are checked and discarded, while this flag matters for the layout: only a rational
        // spline may carry a weight in group 42 after a control point.
        bool rational = Int_Of(cursor.Take(73)) != 0;
        cursor.Take(74);
        std::size_t knots = Count_Of(cursor.Take(95));
        std::size_t controls = Count_Of(cursor.Take(96));
        for (std::size_t k = 0; k < knots; ++k) Real_Of(cursor.Take(40));
        for (std::size_t k = 0; k < controls; ++k) {
          builder.Add_Point(point(10));
          if (rational && cursor.Peek(42)) cursor.Take(42);
        }
        // Newer files add fit data; the loop's own 97 follows the last edge instead.
        bool fit_data = cursor.Peek(97) && (cursor.Peek(11, 1) || cursor.Peek(12, 1) || cursor.Peek(72, 1) ||
                                            cursor.Peek(97, 1));
        // The tag after 97 decides. A fit point, a tangent, the next edge or another 97 shows that
        // this one counts fit data; otherwise, as with a 330, it is left for Read_Hatch_Loop. The
        // points and tangents are taken and dropped.
        if (fit_data) {
          std::size_t fits = Count_Of(cursor.Take(97));
          for (std::size_t k = 0; k < fits; ++k) point(11);
          if (cursor.Peek(12)) point(12);
          if (cursor.Peek(13)) point(13);
        }
        Issue(type_tag.line, "a spline edge of a hatch boundary is kept as its control polygon");
        break;
      }
      // The length of an unknown edge's data cannot be told, so there is no way to step over it.
      default: Fail(type_tag, "HATCH: unknown boundary edge type");
    }
  }
}

// ---------------------------------------------------------------------------------- finish

void DocumentReader::Ensure_Standard_Entries() {
  // Without a TABLES section nothing was collected, and moving the empty lists in would wipe the
  // drawing's initial tables.
  if (!read_tables_) return;
  auto has = [](const auto& list, std::string_view name) {
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& item) { return base::Equal_Ignoring_Case(item.name, name); });
  };
  if (!has(layers_, "0")) layers_.insert(layers_.begin(), Layer{"0", 7, "Continuous"});
  // Gathered first and inserted in one go, so the added linetypes stand at the front in the order
  // named here.
  std::vector<Linetype> standard;
  for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
    if (!has(linetypes_, name)) standard.push_back(Linetype{name, "", {}});
  }
  linetypes_.insert(linetypes_.begin(), standard.begin(), standard.end());
  if (!has(styles_, "Standard")) {
    TextStyle style;
    styles_.insert(styles_.begin(), style);
  }
  drawing_.layers = std::move(layers_);
  drawing_.linetypes = std::move(linetypes_);
  drawing_.text_styles = std::move(styles_);
}

// Handles stay as the file gives them (upper-case hex); missing, malformed or repeated ones are
// replaced so that every entity can be found by its handle.
void DocumentReader::Assign_Handles() {
  std::uint64_t highest = 0;
  For_Each_Entity(drawing_, [&](Entity& e) { highest = std::max(highest, Parse_Handle(Props_Of(e).handle)); });
  // New handles start above both the file's seed and the highest handle in use: seed 50 and
  // highest 6F, both hex, give 70. With neither, the drawing's own starting value stays.
  std::uint64_t next = std::max(handseed_, highest == 0 ? 0 : highest + 1);
  if (next != 0) drawing_.next_handle = next;
  // Built after next_handle is set. Its entity handles are asked for by position, so the walk
  // below must visit the entities in the same order as the plan.
  HandlePlan plan(drawing_);
  std::size_t index = 0, replaced = 0;
  For_Each_Entity(drawing_, [&](Entity& e) {
    std::string& handle = Props_Of(e).handle;
    std::uint64_t value = plan.Entity_Handle(index++);
    if (!handle.empty() && Parse_Handle(handle) != value) ++replaced;  // R12 files have none at all
    // Also tidies handles that keep their value: 1a becomes 1A without being counted as replaced.
    if (handle != Format_Handle(value)) handle = Format_Handle(value);
  });
  if (replaced > 0) {
    Issue(0, std::to_string(replaced) + " entities had a malformed or repeated handle and were given new ones");
  }
  // Moves the next free handle past those the plan gave out, and does not lower it.
  drawing_.next_handle = std::max(drawing_.next_handle, plan.Seed_After(0));
}

void DocumentReader::Finish_Drawing() {
  for (const std::string& block : Break_Block_Cycles(drawing_)) {
    Issue(0, "block '" + block + "' contained itself; that reference is dropped");
  }
  Ensure_Standard_Entries();
  Assign_Handles();
}

bool Starts_With(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

// Binary DXF and DWG are recognised up front, for a clear message.
std::optional<std::string> Binary_Kind(std::string_view bytes) {
  if (Starts_With(bytes, "AutoCAD Binary DXF")) return "binary DXF is not supported; save the drawing as ASCII DXF";
  // A DWG file opens with AC10 and two digits, such as AC1015. The length test comes first so that
  // bytes 4 and 5 exist.
  if (bytes.size() >= 6 && Starts_With(bytes, "AC10") && std::isdigit(static_cast<unsigned char>(bytes[4])) &&
      std::isdigit(static_cast<unsigned char>(bytes[5]))) {
    return "this is a DWG drawing, not DXF";
  }
  return std::nullopt;
}

}  // namespace

// Format errors and running out of memory come back as text in the result, not as exceptions. The
// drawing is assigned only when the whole read succeeds.
DxfReadResult Read_Dxf(std::string_view bytes) {
  DxfReadResult result;
  if (auto binary = Binary_Kind(bytes)) {
    result.error = "line 1: " + *binary;
    return result;
  }
  std::size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) {
    int line = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(nul), '\n'));
    result.error = "line " + std::to_string(line) + ": NUL byte; the file is not ASCII DXF";
    return result;
  }
  // Drops a UTF-8 byte order mark, which would otherwise spoil the first group code.
  if (Starts_With(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
  DocumentReader reader(bytes);
  try {
    result.drawing = reader.Read();
  } catch (const DxfFormatError& e) {
    result.error = "line " + std::to_string(e.line) + ": " + e.message;
  } catch (const std::bad_alloc&) {
    result.error = "the drawing is too large to read";
  }
  // Done after a failure as well, so the issues found up to that point still reach the caller.
  result.issues = std::move(reader.Issues());
  return result;
}

DxfReadResult Read_Dxf_File(const std::string& path) {
  std::optional<std::string> bytes = base::Read_File_Bytes(path);
  if (!bytes) {
    DxfReadResult result;
    result.error = "cannot read " + path;
    return result;
  }
  return Read_Dxf(*bytes);
}

// Only the first tags count, so that the head of a large file is enough.
bool Looks_Like_Dxf(std::string_view bytes) {
  if (Binary_Kind(bytes)) return false;
  if (Starts_With(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
  auto next_line = [&](std::string_view& line) {
    if (bytes.empty()) return false;
    std::size_t end = bytes.find('\n');
    line = bytes.substr(0, end);
    // A last line without a newline uses up the rest of the input. Cutting a trailing CR lets both
    // line endings through.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  };
  std::string_view code, value;
  // Reads code and value lines in pairs. Comments are skipped and the first other pair decides;
  // input that ends before such a pair is not taken for DXF.
  while (next_line(code) && next_line(value)) {
    if (Is(code, "999")) continue;
    return Is(code, "0") && Is(value, "SECTION");
  }
  return false;
}

}  // namespace vever::cadhost
