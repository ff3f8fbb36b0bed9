// Block drawings and templates read from DXF files into a document.
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "base/file_lookup.h"
#include "base/line_file.h"
#include "base/text_codec.h"
#include "cadhost/automation/automation.h"
#include "cadhost/dxf/dxf_reader.h"
#include "cadhost/support/support_lookup.h"

namespace vever::cadhost {

namespace {

// Gives nothing when the file cannot be opened or a read fails part way; an empty file is a
// success with an empty string. Binary mode keeps the bytes as they are on disk.
std::optional<std::string> Read_Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The whole trimmed text must be one number: "12.5" gives 12.5, while "12.5 mm" and "" give
// nothing.
std::optional<double> Number_Of(std::string_view text) {
  text = Trim(text);
  // std::from_chars takes no leading plus sign, so it is removed first.
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // std::from_chars also accepts "inf" and "nan"; the finite test keeps them out of coordinates.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The base point of a block drawing: $INSBASE of its HEADER section, 0,0 when absent. Only the
// group pairs before the first ENDSEC are looked at.
Point Insertion_Base_Of(std::string_view bytes) {
  const auto lines = base::Split_Lines(bytes);
  Point base;
  bool in_insbase = false;
  // Lines are taken two at a time, a group code and then its value. The bound i + 1 drops an
  // unpaired last line.
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const auto code = Trim(lines[i]);
    const auto value = Trim(lines[i + 1]);
    if (code == "0" && value == "ENDSEC") break;
    if (code == "9") {
      // Each variable name turns the flag on or off, so the 10 and 20 pairs of other header
      // variables are passed over. For 9/$INSBASE, 10/5.0, 20/2.5, 9/$LIMMIN, 10/1.0 the result is
      // 5,2.5.
      in_insbase = value == "$INSBASE";
      continue;
    }
    if (!in_insbase) continue;
    const auto number = Number_Of(value);
    if (code == "10" && number) base.x = *number;
    if (code == "20" && number) base.y = *number;
  }
  return base;
}

Drawing Read_Drawing(const std::string& path, const char* what, Point* insertion_base) {
  const auto bytes = Read_Bytes(path);
  if (!bytes) throw Cad_Error(std::string("The ") + what + " \"" + path + "\" cannot be read");
  DxfReadResult read = Read_Dxf(*bytes);
  if (!read.drawing) {
    throw Cad_Error(std::string("The ") + what + " \"" + path + "\" is not a usable drawing: " + read.error);
  }
  // Callers that need no base point pass null, as the template path does. The header is scanned
  // apart from Read_Dxf, over the same bytes.
  if (insertion_base) *insertion_base = Insertion_Base_Of(*bytes);
  return std::move(*read.drawing);
}

// Table records the document lacks; an unnamed record could never be referred to.
template <typename Table, typename Find>
void Merge_Absent(Table& into, const Table& from, Find find) {
  for (const auto& item : from) {
    // A record already in the table wins over one of the same name from the file, so an import
    // leaves the document's own definitions unchanged.
    if (!item.name.empty() && !find(item.name)) into.push_back(item);
  }
}

// Handles from another file can coincide with handles in use here, so entities get new ones before
// they join the drawing.
void Renew_Handles(EntityList& entities, Drawing& drawing) {
  for (auto& entity : entities) Props_Of(entity).handle = drawing.New_Handle();
}

}  // namespace

std::string Document::Import_Block(const std::string& path) {
  std::string name = Block_Name_Of(path);
  if (name.empty()) throw Cad_Error("The block file path \"" + path + "\" names no file");
  // A block of this name is reused and the file is not read again, even when the path leads to
  // another folder. The caller gets the name as the table spells it.
  if (const auto* block = drawing_.Find_Block(name)) return block->name;
  const auto file = Resolve_Block_File(path);
  if (!file)
    throw Cad_Error("The block file \"" + path +
                    "\" was not found, or neither it nor its .dxf holds a drawing");
  BlockDef block;
  block.name = name;
  // Finding and reading come before the first change to drawing_, so a missing or unusable file
  // leaves the document as it was.
  Drawing source = Read_Drawing(*file, "block file", &block.base);
  block.entities = std::move(source.model_space);
  Renew_Handles(block.entities, drawing_);
  Merge_Absent(drawing_.layers, source.layers, [&](const std::string& n) { return drawing_.Find_Layer(n); });
  Merge_Absent(drawing_.linetypes, source.linetypes,
               [&](const std::string& n) { return drawing_.Find_Linetype(n); });
  Merge_Absent(drawing_.text_styles, source.text_styles,
               [&](const std::string& n) { return drawing_.Find_Text_Style(n); });
  // The block goes in before the nested ones, so a nested block with the same name finds it and is
  // skipped.
  drawing_.blocks.push_back(std::move(block));
  for (auto& nested : source.blocks) {
    if (drawing_.Find_Block(nested.name)) continue;
    Renew_Handles(nested.entities, drawing_);
    drawing_.blocks.push_back(std::move(nested));
  }
  return name;
}

Document& DocumentsCollection::Add(const std::string& template_name) {
  const auto& paths = app_->Preferences().support_paths;
  std::optional<std::string> found;
  if (!template_name.empty()) {
    // A name with a folder separator is tried as a path first. The fallbacks are the support path
    // with the name as given, then the support path with .dxf.
    if (template_name.find_first_of("/\\") != std::string::npos) found = Resolve_Block_File(template_name);
    if (!found) {
      if (auto on_path = Find_Support_File(paths, template_name)) found = Resolve_Block_File(*on_path);
    }
    if (!found) {
      const std::string stem = Block_Name_Of(template_name);
      if (auto as_dxf = Find_Support_File(paths, stem + ".dxf")) found = Resolve_Block_File(*as_dxf);
    }
  }
  // This default drawing is what "acad" gets when no template file turns up; other names that are
  // not found throw.
  Drawing drawing;
  if (found) {
    drawing = Read_Drawing(*found, "template", nullptr);
  } else if (!base::Equal_Ignoring_Case(Block_Name_Of(template_name), "acad")) {
    throw Cad_Error("The template \"" + template_name + "\" was not found on the support path");
  }
  // The number is drawn after the template has been read, so a failed Add uses none up.
  const int number = app_->Next_Drawing_Number();
  auto doc = std::make_unique<Document>(app_, "Drawing" + std::to_string(number) + ".dwg");
  // The data must be in place before Set_Origin, or undo would lead back to an empty drawing
  // instead of the template's content.
  doc->Data() = std::move(drawing);
  // A command that makes its drawing undoes back to this.
  doc->History().Set_Origin(doc->Data());
  return app_->Adopt_Document(std::move(doc));
}

}  // namespace vever::cadhost
