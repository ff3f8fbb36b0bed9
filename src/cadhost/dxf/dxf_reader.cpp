/*
 * Turns the bytes of a DXF file into a drawing, or into one error that names a line. Read_Dxf
 * turns away binary input first, then a DocumentReader walks the records section by section over
 * one shared stream. Each reading method starts on a record and leaves the stream on the one that
 * ended its part, which its caller checks and steps over. Broken structure ends the read through
 * DxfFormatError, while tolerable problems are collected as issues. Block cycles, tables and
 * handles are settled only after the last section, when the whole drawing is known.
 */
#include "cadhost/dxf/dxf_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <utility>

#include "base/atomic_file.h"
#include "base/text_codec.h"
#include "cadhost/dxf/dxf_block_cycles.h"
#include "cadhost/dxf/dxf_entity_reader.h"
#include "cadhost/dxf/dxf_handles.h"
#include "cadhost/dxf/dxf_names.h"
#include "cadhost/dxf/dxf_numbers.h"
#include "cadhost/dxf/dxf_record_stream.h"
#include "cadhost/dxf/dxf_table_reader.h"
#include "cadhost/dxf/dxf_tag_values.h"

namespace vever::cadhost {

namespace {

// Good for one read: Read moves the drawing out at the end. It holds references into its own
// stream, so a copy would still look at the record of the original.
class DocumentReader {
 public:
  explicit DocumentReader(std::string_view bytes) : in_(bytes), tables_(in_) {}
  Drawing Read();
  std::vector<FileIssue>& Issues() { return in_.Issues(); }

 private:
  bool Advance() { return in_.Advance(); }
  void Issue(int line, std::string message) { in_.Issue(line, std::move(message)); }
  std::string Name_Of(const DxfTag& tag) { return in_.Name_Of(tag); }

  void Read_Section();
  void Skip_Section();
  void Read_Header();
  void Read_Tables();
  void Read_Blocks();
  void Read_Entities(EntityList* model, EntityList* paper, std::string_view end);
  void Finish_Drawing();
  void Assign_Handles();

  // Must stay ahead of record_, decoder_ and tables_, which are bound to it; members are
  // initialised in the order of declaration.
  DxfRecordStream in_;
  const DxfRecord& record_ = in_.Record();  // the stream's current record
  DxfStringDecoder& decoder_ = in_.Decoder();
  DxfTableReader tables_;
  Drawing drawing_;
  std::uint64_t handseed_ = 0;
  bool saw_eof_ = false;
  bool read_tables_ = false;
  DxfNameSet block_names_;
};

Drawing DocumentReader::Read() {
  drawing_.model_space.clear();
  // Loads the first record. From here on Read_Section leaves the stream one record past its
  // ENDSEC, so the loop needs no Advance of its own.
  Advance();
  while (in_.Has_Record()) {
    if (Is(record_.Type(), "EOF")) {
      saw_eof_ = true;
      break;
    }
    if (!Is(record_.Type(), "SECTION")) {
      Fail(record_.head, "expected SECTION, found '" + std::string(Trimmed(record_.Type())) + "'");
    }
    Read_Section();
  }
  // An empty or cut file is no empty drawing: without its EOF record nothing says it is whole.
  if (!saw_eof_)
    Fail(DxfTag{0, {}, std::max(in_.Line(), 1)}, "the file has no EOF record (empty or truncated)");
  Finish_Drawing();
  return std::move(drawing_);
}

void DocumentReader::Read_Section() {
  // A copy, because Advance refills the record that record_ refers to.
  const DxfTag head = record_.head;
  if (record_.tags.empty() || record_.tags[0].code != 2) Fail(head, "SECTION without a name");
  std::string name(Trimmed(record_.tags[0].value));
  // The header variables are tags of the SECTION record itself, so they are read before Advance.
  // The other sections keep their content in the records that follow, so there Advance comes
  // first.
  if (name == "HEADER") {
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
    Advance();
    Skip_Section();
  }
  // The section readers stop quietly when the records run out; this is where a cut file is told
  // from a closed section.
  if (!in_.Has_Record()) Fail(DxfTag{0, {}, in_.Line()}, "section " + name + " is not closed (truncated?)");
  if (!Is(record_.Type(), "ENDSEC")) {
    Fail(record_.head, "section " + name + " ends with '" + std::string(Trimmed(record_.Type())) + "'");
  }
  Advance();
}

void DocumentReader::Skip_Section() {
  while (in_.Has_Record() && !Is(record_.Type(), "ENDSEC")) Advance();
}

// The header is one record: 9 names a variable, the tags after it are its value.
void DocumentReader::Read_Header() {
  // Two passes over the tags: names such as $CLAYER need the decoder, and $DWGCODEPAGE may stand
  // after them. The views point into the current record and hold until the next Advance.
  std::string_view codepage, version;
  // Null when the variable has no value, that is when another 9 or the end of the record follows
  // at once.
  auto value_after = [&](std::size_t i) -> const DxfTag* {
    return i + 1 < record_.tags.size() && record_.tags[i + 1].code != 9 ? &record_.tags[i + 1] : nullptr;
  };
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
  // Looks at the tags up to the next variable, in whatever order x and y come. Without both as
  // finite numbers there is no point, and the limits stay unset.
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
  // Lets Finish_Drawing tell a file with no TABLES section from one whose section is empty.
  read_tables_ = true;
  while (in_.Has_Record() && !Is(record_.Type(), "ENDSEC")) {
    tables_.Read(record_);
    Advance();
  }
}

// ------------------------------------------------------------------------------------ blocks

void DocumentReader::Read_Blocks() {
  while (in_.Has_Record() && !Is(record_.Type(), "ENDSEC")) {
    if (!Is(record_.Type(), "BLOCK")) {
      Issue(record_.head.line, "'" + std::string(Trimmed(record_.Type())) + "' outside a block is ignored");
      Advance();
      continue;
    }
    BlockDef block;
    // Name and base point must be taken now; the Advance below replaces the record with the first
    // one inside the block.
    for (auto& tag : record_.tags) {
      if (tag.code == 2) block.name = Name_Of(tag);
      if (tag.code == 10) block.base.x = Real_Of(tag);
      if (tag.code == 20) block.base.y = Real_Of(tag);
    }
    const DxfTag head = record_.head;
    Advance();
    std::string upper = base::To_Upper_Ascii(block.name);
    // Layout blocks hold the content of model and paper space (every paper layout goes to paper space).
    const bool model = upper == "*MODEL_SPACE";
    // Compares the start only, so *PAPER_SPACE0 and the like count as paper space too.
    const bool paper = upper.rfind("*PAPER_SPACE", 0) == 0;
    if (model) {
      // Both targets are the same list, so the block decides where an entity goes and its own
      // paper flag has no effect.
      Read_Entities(&drawing_.model_space, &drawing_.model_space, "ENDBLK");
    } else if (paper) {
      Read_Entities(&drawing_.paper_space, &drawing_.paper_space, "ENDBLK");
    } else {
      Read_Entities(&block.entities, &block.entities, "ENDBLK");
    }
    if (!in_.Has_Record()) Fail(head, "block '" + block.name + "' has no ENDBLK (truncated?)");
    // Read_Entities also stops at ENDSEC, so a block left open at the end of the section is caught
    // here and does not swallow what follows.
    if (!Is(record_.Type(), "ENDBLK"))
      Fail(record_.head, "block '" + block.name + "' is not closed by ENDBLK");
    // The content has been read in every case, so a block that is dropped still leaves the stream
    // at its ENDBLK. Names are compared without case: after "Door", a block "DOOR" is a repeat.
    if (model || paper) {
      // already placed
    } else if (block.name.empty()) {
      Issue(head.line, "a block without a name is ignored");
    } else if (!block_names_.Insert(block.name)) {
      Issue(head.line, "block '" + block.name + "' defined twice; the first is kept");
    } else {
      drawing_.blocks.push_back(std::move(block));
    }
    Advance();
  }
}

// ---------------------------------------------------------------------------------- entities

void DocumentReader::Read_Entities(EntityList* model, EntityList* paper, std::string_view end) {
  // There is no Advance here: the loop relies on Read_Dxf_Entity to move the stream past what it
  // read. Stopping at ENDSEC as well keeps a missing end record from running into the next
  // section.
  while (in_.Has_Record() && !Is(record_.Type(), end) && !Is(record_.Type(), "ENDSEC")) {
    bool in_paper = false;
    std::optional<Entity> entity = Read_Dxf_Entity(in_, in_paper);
    // An entity that could not be used comes back empty and is left out.
    if (entity) (in_paper ? paper : model)->push_back(std::move(*entity));
  }
}

// ---------------------------------------------------------------------------------- finish

// Handles stay as the file gives them (upper-case hex); missing, malformed or repeated ones are
// replaced so that every entity can be found by its handle.
void DocumentReader::Assign_Handles() {
  std::uint64_t highest = 0;
  For_Each_Entity(drawing_, [&](Entity& e) { highest = std::max(highest, Props_Of(e).handle.Value()); });
  // The larger of the file's seed and one past the highest handle: seed 20 and highest 2F (hex)
  // give 30. With neither in the file the result is 0 and the drawing keeps the counter it has.
  std::uint64_t next = std::max(handseed_, highest == 0 ? 0 : highest + 1);
  if (next != 0) drawing_.next_handle = next;
  HandlePlan plan(drawing_);
  // Malformed handles were emptied while reading, so the test below passes over them; starting
  // from their number counts each once.
  std::size_t index = 0, replaced = in_.Malformed_Handles();
  For_Each_Entity(drawing_, [&](Entity& e) {
    EntityHandle& handle = Props_Of(e).handle;
    // The plan is asked by position, so this walk must visit the entities in the order the plan
    // was built on.
    const EntityHandle value(plan.Entity_Handle(index++));
    if (!handle.empty() && handle != value) ++replaced;  // R12 files have none at all
    handle = value;
  });
  if (replaced > 0) {
    Issue(0,
          std::to_string(replaced) + " entities had a malformed or repeated handle and were given new ones");
  }
  // The counter only moves up, past whatever the plan has given out.
  drawing_.next_handle = std::max(drawing_.next_handle, plan.Seed_After(0));
}

void DocumentReader::Finish_Drawing() {
  // Cycles go first, since breaking them drops references, and handles last, so that the walk
  // numbers the entities as they finally stand.
  for (const std::string& block : Break_Block_Cycles(drawing_)) {
    Issue(0, "block '" + block + "' contained itself; that reference is dropped");
  }
  if (read_tables_) tables_.Finish(drawing_);
  Assign_Handles();
}

bool Starts_With(std::string_view bytes, std::string_view prefix) {
  // substr stops at the end of the bytes, so input shorter than the prefix is simply no match.
  return bytes.substr(0, prefix.size()) == prefix;
}

// Binary DXF and DWG are recognised up front, for a clear message.
std::optional<std::string> Binary_Kind(std::string_view bytes) {
  if (Starts_With(bytes, "AutoCAD Binary DXF"))
    return "binary DXF is not supported; save the drawing as ASCII DXF";
  // A DWG file opens with a version mark such as AC1015; both digits are checked, so six bytes are
  // needed.
  if (bytes.size() >= 6 && Starts_With(bytes, "AC10") && std::isdigit(static_cast<unsigned char>(bytes[4])) &&
      std::isdigit(static_cast<unsigned char>(bytes[5]))) {
    return "this is a DWG drawing, not DXF";
  }
  return std::nullopt;
}

}  // namespace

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
  // A UTF-8 byte order mark would otherwise become part of the first group code.
  if (Starts_With(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
  // Lives outside the try block so that the issues found before a failure can still be handed over
  // below.
  DocumentReader reader(bytes);
  try {
    result.drawing = reader.Read();
  } catch (const DxfFormatError& e) {
    result.error = "line " + std::to_string(e.line) + ": " + e.message;
  } catch (const std::bad_alloc&) {
    result.error = "the drawing is too large to read";
  }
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
  // Takes one line off the front without its line end; a last line with no newline counts as well.
  // False once nothing is left.
  auto next_line = [&](std::string_view& line) {
    if (bytes.empty()) return false;
    std::size_t end = bytes.find('\n');
    line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  };
  std::string_view code, value;
  while (next_line(code) && next_line(value)) {
    // Comment pairs may come first: 999, a note, 0, SECTION is accepted. The first pair of another
    // kind settles the answer.
    if (Is(code, "999")) continue;
    return Is(code, "0") && Is(value, "SECTION");
  }
  // Reached when the bytes are empty, hold only comments, or end between a code and its value.
  return false;
}

}  // namespace vever::cadhost
