/*
 * Turns the text lines of a data set into workbook sheets, and builds the empty template from the
 * same layout forms. Book_From_Data_Set walks the forms in order and the holes within each form;
 * the kind of the form decides whether a hole gives one row, one row per record or a merge of two
 * files. Values are placed by column key through Add_Row, so the column order is set by the layout
 * alone. Texts are carried over as they stand, without a check that they are numbers.
 */
#include "workbook/book_export.h"

#include "base/numbers.h"
#include "workbook/book_layout.h"

namespace vever::workbook {

namespace {

// Splits at the first comma only, so "3.5,a,b" gives "3.5" and "a,b". A line without a comma is
// all first part, with the second part empty.
std::pair<std::string, std::string> Split(const std::string& line) {
  const auto comma = line.find(',');
  if (comma == std::string::npos) return {line, {}};
  return {line.substr(0, comma), line.substr(comma + 1)};
}

Row Header_Row(const SheetForm& form) {
  Row row{1, {}};
  for (const auto& column : form.columns) row.cells.push_back(Header_Text(column));
  return row;
}

// Appends a data row with the values given per column key.
void Add_Row(Sheet& sheet, const SheetForm& form,
             std::initializer_list<std::pair<std::string_view, std::string>> values) {
  // The header is row 1, so the first record gets number 2. Cells start as "", which leaves
  // columns without a given value blank.
  Row row{int(sheet.rows.size()) + 1, std::vector<std::string>(form.columns.size())};
  // The result indexes the cells directly, so each key must name a column of this form.
  for (const auto& [key, text] : values) row.cells[Column_Of(form, key)] = text;
  sheet.rows.push_back(std::move(row));
}

// Null means the hole has no such file, as opposed to an empty one. The pointer leads into the
// set, which must outlive it.
const Lines* File_Of(const DataSet& set, const std::string& hole, std::string_view ext) {
  const auto found = set.hole_files.find(hole + std::string(ext));
  return found == set.hole_files.end() ? nullptr : &found->second;
}

// Reading past the end gives "", so a shortened file yields blank cells.
std::string Line(const Lines& lines, std::size_t i) { return i < lines.size() ? lines[i] : std::string(); }

void Add_Hole(Sheet& sheet, const SheetForm& form, const DataSet& set, std::size_t index) {
  const std::string& hole = set.holes[index];
  // The list holds name, distance and note for each hole, in the order of set.holes: index 2 finds
  // its distance at entry 7 and its note at entry 8.
  const std::string distance = set.hole_list.empty() ? "" : Line(set.hole_list, index * 3 + 1);
  const std::string note = set.hole_list.empty() ? "" : Line(set.hole_list, index * 3 + 2);
  const Lines* zk = File_Of(set, hole, ".ZK");
  // A hole without a .ZK file still gets its row, otherwise it would vanish from the holes sheet
  // and its other records would be unknown on import.
  if (!zk) return Add_Row(sheet, form, {{"hole", hole}, {"distance", distance}, {"list_note", note}});
  const auto [name, type] = Split(Line(*zk, 0));
  const auto [depth, depth_note] = Split(Line(*zk, 1));
  const auto [cpt_scale, cpt_note] = Split(Line(*zk, 4));
  std::string x = Line(*zk, 3), y;
  // Undoes the joined form the importer writes: "X=100,Y=200" gives x "100" and y "200". Text of
  // another form, or with nothing after "Y=", stays whole in the x column.
  const auto y_at = x.find(",Y=");
  if (x.starts_with("X=") && y_at != std::string::npos && y_at + 3 < x.size()) {
    y = x.substr(y_at + 3);
    x = x.substr(2, y_at - 2);
  }
  Add_Row(sheet, form,
          {{"hole", hole},
           {"distance", distance},
           {"list_note", note},
           {"type", type},
           {"depth", depth},
           {"depth_note", depth_note},
           {"collar", Line(*zk, 2)},
           {"x", x},
           {"y", y},
           {"cpt_scale", cpt_scale},
           {"cpt_note", cpt_note},
           {"started", Line(*zk, 5)},
           {"finished", Line(*zk, 6)}});
}

void Add_Records(Sheet& sheet, const SheetForm& form, const std::string& hole, const Lines& lines) {
  switch (form.kind) {
    case SheetKind::Lithology:
    case SheetKind::Strata:
    case SheetKind::Weathering: {
      for (const auto& line : lines) {
        const auto [bottom, code] = Split(line);
        Add_Row(sheet, form, {{"hole", hole}, {"bottom", bottom}, {"code", code}});
      }
      break;
    }
    case SheetKind::Core:
    case SheetKind::Rqd: {
      if (lines.empty()) break;
      // The first line is the mode, not a record. The two known headers become % and m, which
      // Core_Header in the importer turns back; another header is passed through unchanged.
      const std::string mode = lines[0] == "0,0" ? "%" : lines[0] == "T,T" ? "m" : lines[0];
      for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto [bottom, value] = Split(lines[i]);
        // The mode stands on the hole's first record only. A file that holds just its mode line
        // gives no row, so its mode is not exported.
        Add_Row(sheet, form,
                {{"hole", hole}, {"mode", i == 1 ? mode : ""}, {"bottom", bottom}, {"value", value}});
      }
      break;
    }
    case SheetKind::Water: {
      for (const auto& line : lines) {
        const auto [depth, note] = Split(line);
        Add_Row(sheet, form, {{"hole", hole}, {"depth", depth}, {"note", note}});
      }
      break;
    }
    // These kinds take three lines per record, and one or two lines left at the end are dropped: 7
    // lines give two rows. The caller keeps the holes, Cpt and profile line kinds out of this
    // branch.
    default:
      for (std::size_t i = 0; i + 3 <= lines.size(); i += 3) {
        if (form.kind == SheetKind::Samples) {
          const auto [number, kind] = Split(lines[i + 2]);
          Add_Row(
              sheet, form,
              {{"hole", hole}, {"from", lines[i]}, {"to", lines[i + 1]}, {"number", number}, {"kind", kind}});
        } else {
          Add_Row(sheet, form,
                  {{"hole", hole},
                   {"from", lines[i]},
                   {"to", lines[i + 1]},
                   {form.kind == SheetKind::Spt ? "blows" : "value", lines[i + 2]}});
        }
      }
  }
}

// One row per reading when both files hold the same depths, else the two files' rows one after
// the other, each with the other reading blank.
void Add_Cpt(Sheet& sheet, const SheetForm& form, const std::string& hole, const Lines* j, const Lines* j1) {
  // A missing file counts as an empty one, so a hole with readings in just one of the two files
  // ends in the separate rows below.
  const Lines none;
  const Lines& a = j ? *j : none;
  const Lines& b = j1 ? *j1 : none;
  bool same = a.size() == b.size();
  // Depths are compared as text, so "1" against "1.0" is a difference and prevents the merge.
  for (std::size_t i = 0; same && i < a.size(); ++i) same = Split(a[i]).first == Split(b[i]).first;
  if (same) {
    for (std::size_t i = 0; i < a.size(); ++i)
      Add_Row(sheet, form,
              {{"hole", hole},
               {"depth", Split(a[i]).first},
               {"resistance", Split(a[i]).second},
               {"friction", Split(b[i]).second}});
    return;
  }
  for (const auto& line : a)
    Add_Row(sheet, form, {{"hole", hole}, {"depth", Split(line).first}, {"resistance", Split(line).second}});
  for (const auto& line : b)
    Add_Row(sheet, form, {{"hole", hole}, {"depth", Split(line).first}, {"friction", Split(line).second}});
}

}  // namespace

std::string Header_Text(const ColumnForm& column) {
  std::string text(column.names.front());
  // Whole keys are compared: "depth" gets the unit, "depth_note" does not.
  for (const auto key : {"distance", "depth", "collar", "bottom", "from", "to"})
    if (column.key == key) return text + "(m)";
  return text;
}

bool Is_Plain_Number(std::string_view text) {
  const auto number = base::Strict_Number(text);
  // "1.50" is a number but its general form is "1.5", so it is kept as text and does not lose its
  // zero.
  return number && base::Format_General(*number) == text;
}

Book Book_From_Data_Set(const DataSet& set) {
  Book book;
  for (const auto& form : Sheet_Forms()) {
    // Other sheets are written even when no hole has records for them, with the header row alone.
    if (form.kind == SheetKind::Profile_Lines && set.profile_files.empty()) continue;
    Sheet sheet{std::string(form.name), {Header_Row(form)}};
    for (std::size_t i = 0; i < set.holes.size(); ++i) {
      const std::string& hole = set.holes[i];
      if (form.kind == SheetKind::Holes) {
        Add_Hole(sheet, form, set, i);
      } else if (form.kind == SheetKind::Cpt) {
        Add_Cpt(sheet, form, hole, File_Of(set, hole, ".-j"), File_Of(set, hole, ".-j1"));
      } else if (form.kind != SheetKind::Profile_Lines) {
        // form.file is the extension of this record kind; a hole without that file adds no rows.
        if (const Lines* lines = File_Of(set, hole, form.file)) Add_Records(sheet, form, hole, *lines);
      }
    }
    if (form.kind == SheetKind::Profile_Lines) {
      // Profile lines belong to no hole, so they are gathered once, after the hole loop. Their
      // order is that of the extension list, and an extension outside that list is not exported.
      // Dropping two characters turns ".-d0" into "d0".
      for (const auto& ext : Profile_Line_Extensions()) {
        const auto found = set.profile_files.find(ext);
        if (found == set.profile_files.end()) continue;
        for (const auto& line : found->second)
          Add_Row(sheet, form,
                  {{"line", ext.substr(2)}, {"first", Split(line).first}, {"second", Split(line).second}});
      }
    }
    book.sheets.push_back(std::move(sheet));
  }
  return book;
}

Book Template_Book() {
  Book book;
  Sheet notes{std::string(kNotesSheet), {}};
  // Numbers each row by its position, since the readers' row form needs a 1-based number.
  auto note = [&](std::vector<std::string> cells) {
    notes.rows.push_back({int(notes.rows.size()) + 1, std::move(cells)});
  };
  note({"工作表", "列", "说明"});
  note({"（全部）", "",
        "每种记录一张工作表；列按表头名识别（中文或英文，顺序、大小写不限，括号内的单位不计），空行跳过。"});
  note({"（全部）", "", "深度自孔口向下计，米；同一孔的记录按自上而下的顺序填写。"});
  for (const auto& form : Sheet_Forms()) {
    book.sheets.push_back({std::string(form.name), {Header_Row(form)}});
    // One notes row per column, with its accepted names joined by " / ", so the notes follow the
    // layout when a name is added there.
    for (const auto& column : form.columns) {
      std::string names;
      for (const auto name : column.names) names += (names.empty() ? "" : " / ") + std::string(name);
      note({std::string(form.name) + " (" + std::string(form.english) + ")", names,
            std::string(column.note) + (column.required ? "（必填）" : "")});
    }
  }
  book.sheets.push_back(std::move(notes));
  return book;
}

}  // namespace vever::workbook
