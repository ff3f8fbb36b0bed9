/*
 * Reads an .xlsx workbook out of its zip archive into a Book. Read_Xlsx checks the announced sizes
 * first, then follows xl/workbook.xml and its relationships to the sheet parts, loads the shared
 * strings, and parses the sheets in workbook order. Cell text is resolved against the shared
 * strings, so these have to be loaded before the first sheet. A failure in the workbook part or in
 * a sheet gives an error and no book, while missing relationships or shared strings do not stop
 * the read.
 */
#include "workbook/xlsx_reader.h"

#include <zip.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>

#include "base/numbers.h"

namespace vever::workbook {

namespace {

// Writers differ in namespace prefixes ("x:row"), so elements are matched by local name.
std::string_view Local_Name(const pugi::xml_node& node) {
  std::string_view name = node.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Without a match the result is a null node, whose text is "" and which has no children, so
// callers can chain calls without checking.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view name) {
  for (auto child : node.children())
    if (Local_Name(child) == name) return child;
  return {};
}

// Prefixes are ignored here too: "id" finds "r:id". The view points into the document and is valid
// only while that lives; a missing attribute and an empty one give the same result.
std::string_view Attribute(const pugi::xml_node& node, std::string_view name) {
  for (auto attribute : node.attributes()) {
    std::string_view full = attribute.name();
    const auto colon = full.find(':');
    if ((colon == std::string_view::npos ? full : full.substr(colon + 1)) == name) return attribute.value();
  }
  return {};
}

// The text of an <si> or <is>: its <t>, or its runs' <t> joined.
std::string String_Item(const pugi::xml_node& item) {
  std::string text;
  for (auto child : item.children()) {
    if (Local_Name(child) == "t") {
      text += child.text().get();
    } else if (Local_Name(child) == "r") {
      if (auto t = Child(child, "t")) text += t.text().get();
    }
  }
  return text;
}

// parse_ws_pcdata_single keeps text made of blanks when it is the sole content of its element; by
// default pugixml would drop it and <t> </t> would read as empty.
bool Load(pugi::xml_document& doc, std::string_view xml) {
  return doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
}

std::string Cell_Text(const pugi::xml_node& cell, const std::vector<std::string>& shared) {
  const std::string_view type = Attribute(cell, "t");
  std::string value = Child(cell, "v").text().get();
  if (type == "s") {
    char* end = nullptr;
    const long index = std::strtol(value.c_str(), &end, 10);
    // The end check rejects a value without digits, which strtol turns into 0 and which would
    // otherwise pick the first string. An index past the list, such as 7 with 5 strings, gives
    // empty text.
    return index >= 0 && std::size_t(index) < shared.size() && end != value.c_str()
               ? shared[std::size_t(index)]
               : std::string();
  }
  if (type == "inlineStr") return String_Item(Child(cell, "is"));
  if (type == "b") return value == "1" ? "TRUE" : "FALSE";
  if (type == "str" || type == "e" || type == "d") return value;
  if (value.empty()) return {};
  // What remains is treated as a number and brought to the general format; a value that does not
  // parse as one is kept as it stands.
  const auto number = base::Strict_Number(value);
  return number ? base::Format_General(*number) : value;
}

// The archive is only read, so it is discarded: that frees it without writing anything back.
struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

// Returns the reason for refusal, or an empty string when the archive may be read. It looks at the
// directory alone and unpacks nothing. An entry without an announced size counts as 0 here, but
// Read_Entry does not read such an entry.
std::string Check_Sizes(zip_t* archive) {
  long long total = 0;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0) continue;
    const long long size = (stat.valid & ZIP_STAT_SIZE) ? (long long)stat.size : 0;
    const long long packed = (stat.valid & ZIP_STAT_COMP_SIZE) ? (long long)stat.comp_size : 0;
    total += size;
    if (total > kMaxUnpackedBytes) return "unpacks to more than 200 MB: refused";
    // The + 1 avoids a division by zero in the message. An entry of 2,097,152 bytes packed to
    // 10,000 is past 200 * 10,001 = 2,000,200, so it is refused as unpacking 209 times.
    if (size > 1024LL * 1024 && size > kMaxPackRatio * (packed + 1))
      return std::string(stat.name ? stat.name : "an entry") + " unpacks " +
             std::to_string(size / (packed + 1)) + " times its packed size: refused";
  }
  return {};
}

// The entry's bytes; never more than the directory announced.
std::optional<std::string> Read_Entry(zip_t* archive, const std::string& name) {
  // Part names are matched without regard to case.
  const zip_int64_t index = zip_name_locate(archive, name.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return std::nullopt;
  zip_stat_t stat;
  if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
    return std::nullopt;
  zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), 0);
  if (!file) return std::nullopt;
  std::string bytes(std::size_t(stat.size), '\0');
  zip_int64_t got = 0;
  // zip_fread may return fewer bytes than asked for, so reading goes on until the buffer is full.
  // An entry that ends early counts as unreadable rather than being passed on cut short.
  while (got < zip_int64_t(bytes.size())) {
    const zip_int64_t n = zip_fread(file, bytes.data() + got, bytes.size() - std::size_t(got));
    if (n <= 0) break;
    got += n;
  }
  zip_fclose(file);
  if (got != zip_int64_t(bytes.size())) return std::nullopt;
  return bytes;
}

// "worksheets/sheet1.xml" or "/xl/worksheets/sheet1.xml" as a path inside the zip.
std::string Part_Path(std::string_view target) {
  // Relationship targets are relative to xl/ unless they start with a slash, so "../" leads to the
  // root of the zip: "../a/b.xml" becomes "a/b.xml".
  if (target.starts_with("/")) return std::string(target.substr(1));
  if (target.starts_with("../")) return std::string(target.substr(3));
  return "xl/" + std::string(target);
}

}  // namespace

std::vector<std::string> Parse_Shared_Strings(std::string_view xml) {
  std::vector<std::string> strings;
  pugi::xml_document doc;
  if (!Load(doc, xml)) return strings;
  // Cells refer to strings by position, so an empty <si> is stored too; skipping it would shift
  // the strings after it.
  for (auto item : doc.document_element().children())
    if (Local_Name(item) == "si") strings.push_back(String_Item(item));
  return strings;
}

BookRead Parse_Sheet_Xml(std::string_view xml, const std::vector<std::string>& shared,
                         std::string sheet_name) {
  pugi::xml_document doc;
  const auto parsed =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!parsed)
    return {std::nullopt, sheet_name + ": the sheet's XML is damaged (" + parsed.description() + ")"};
  Sheet sheet{std::move(sheet_name), {}};
  const auto data = Child(doc.document_element(), "sheetData");
  int previous_row = 0;
  for (auto row_node : data.children()) {
    if (Local_Name(row_node) != "row") continue;
    const std::string_view r = Attribute(row_node, "r");
    // A row without a number follows the one before it. Numbers must rise: after row 3 an
    // unnumbered row is 4, and another "4" is refused. Text that is no number gives 0 and is
    // refused as well.
    const int number = r.empty() ? previous_row + 1 : std::atoi(std::string(r).c_str());
    if (number <= previous_row || number > kMaxRows)
      return {std::nullopt, sheet.name + ": row " + std::string(r) + " is out of order or past row " +
                                std::to_string(kMaxRows)};
    previous_row = number;
    Row row{number, {}};
    // Starts one before the first column, so that a leading cell without a reference lands in
    // column 0. Later ones follow their neighbour: after column 3 comes 4.
    int column = -1;
    for (auto cell : row_node.children()) {
      if (Local_Name(cell) != "c") continue;
      const std::string_view reference = Attribute(cell, "r");
      column = reference.empty() ? column + 1 : Column_Index(reference);
      if (column < 0 || column >= kMaxColumns)
        return {std::nullopt, sheet.name + "!" + std::string(reference) + ": past column " +
                                  Column_Letters(kMaxColumns - 1)};
      std::string text = Cell_Text(cell, shared);
      if (!text.empty()) Set_Cell(row, column, std::move(text));
    }
    if (!row.cells.empty()) sheet.rows.push_back(std::move(row));
  }
  Book book;
  book.sheets.push_back(std::move(sheet));
  return {std::move(book), {}};
}

BookRead Read_Xlsx(const std::string& path) {
  int error = 0;
  Zip archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
  if (!archive) return {std::nullopt, path + ": not an .xlsx workbook (cannot be opened as a zip archive)"};
  // Has to run before any Read_Entry, which allocates as many bytes as the directory announces.
  if (const std::string why = Check_Sizes(archive.get()); !why.empty())
    return {std::nullopt, path + ": " + why};
  const auto workbook_xml = Read_Entry(archive.get(), "xl/workbook.xml");
  if (!workbook_xml) return {std::nullopt, path + ": not an .xlsx workbook (no xl/workbook.xml)"};
  std::map<std::string, std::string> targets;  // relationship id -> part path
  std::string shared_part = "xl/sharedStrings.xml";
  // The relationships are optional: without them the shared strings keep their usual path and the
  // sheets fall back to numbered part names.
  if (const auto rels = Read_Entry(archive.get(), "xl/_rels/workbook.xml.rels")) {
    pugi::xml_document doc;
    if (Load(doc, *rels)) {
      for (auto rel : doc.document_element().children()) {
        const std::string target = Part_Path(Attribute(rel, "Target"));
        targets[std::string(Attribute(rel, "Id"))] = target;
        if (std::string_view(Attribute(rel, "Type")).ends_with("/sharedStrings")) shared_part = target;
      }
    }
  }
  std::vector<std::string> shared;
  if (const auto strings = Read_Entry(archive.get(), shared_part)) shared = Parse_Shared_Strings(*strings);
  pugi::xml_document doc;
  if (!Load(doc, *workbook_xml)) return {std::nullopt, path + ": xl/workbook.xml is damaged"};
  Book book;
  int index = 0;
  for (auto sheet : Child(doc.document_element(), "sheets").children()) {
    if (Local_Name(sheet) != "sheet") continue;
    ++index;
    const std::string name(Attribute(sheet, "name"));
    const auto target = targets.find(std::string(Attribute(sheet, "id")));
    // The fallback counts <sheet> elements from 1, so a second sheet without a known relationship
    // is looked for in xl/worksheets/sheet2.xml.
    const std::string part =
        target != targets.end() ? target->second : "xl/worksheets/sheet" + std::to_string(index) + ".xml";
    const auto xml = Read_Entry(archive.get(), part);
    if (!xml) return {std::nullopt, path + ":" + name + ": the sheet's part " + part + " is missing"};
    BookRead one = Parse_Sheet_Xml(*xml, shared, name);
    if (!one.book) return {std::nullopt, path + ":" + one.error};
    // A successful parse holds exactly one sheet, so front() exists.
    book.sheets.push_back(std::move(one.book->sheets.front()));
  }
  return {std::move(book), {}};
}

}  // namespace vever::workbook
