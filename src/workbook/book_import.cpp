/*
 * Checks a workbook against the sheet layout and turns its rows into the text lines of a data set.
 * Run first reads the recognised sheets into records of trimmed cells with their places, then
 * takes the holes from the holes sheet, then builds the per-hole files and the profile lines. A
 * problem does not stop the work but is added to findings_, so one run can report many bad cells.
 * The set may therefore hold unusable lines, and a caller must look at the findings before using
 * it.
 */
#include "workbook/book_import.h"

#include <map>
#include <optional>

#include "base/numbers.h"
#include "base/text_codec.h"
#include "workbook/book_layout.h"

namespace vever::workbook {

namespace {

// A trimmed text with its address, such as "Sheet!B12", so that checks made after reading can
// still name the cell.
struct Cell {
  std::string text;
  std::string place;
};

// Indexed by form column, so later code does not depend on the order of columns in the workbook.
struct Record {
  std::vector<Cell> cells;  // one per column of the sheet's form
  const Cell& operator[](std::size_t column) const { return cells[column]; }
};

struct SheetRecords {
  const SheetForm* form = nullptr;
  std::vector<int> source;  // per form column, the sheet column it was found in; -1 when absent
  std::vector<Record> records;
};

// Removes spaces and tabs at both ends only; a line break stays in the text, where Check_Cell
// reports it.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// Names a column in messages by its first name with its third in brackets; with fewer than three
// names the first one appears twice.
std::string Header_Name(const ColumnForm& column) {
  return std::string(column.names.front()) + " (" +
         std::string(column.names[2 < column.names.size() ? 2 : 0]) + ")";
}

// Serves a single import: Run moves the findings out and leaves the sheets filled, so a second run
// on the same object would see every sheet as a duplicate.
class Importer {
 public:
  ImportResult Run(const Book& book);

 private:
  std::vector<Finding> findings_;
  // The hole groups point at records stored here, so the record vectors must not grow once
  // grouping has begun.
  std::map<SheetKind, SheetRecords> sheets_;

  void Report(const std::string& place, std::string message) {
    findings_.push_back({place, std::move(message)});
  }
  void Read_Sheet(const Sheet& sheet, const SheetForm& form);
  void Check_Cell(const ColumnForm& column, const Cell& cell);
  std::vector<std::string> Read_Holes(DataSet& set, bool& has_hole_list);
  std::map<std::string, std::vector<const Record*>> Group_By_Hole(SheetKind kind,
                                                                  const std::vector<std::string>& holes);
  void Check_Downwards(const std::vector<const Record*>& records, std::size_t column);
  void Write_Records(SheetKind kind, const std::vector<std::string>& holes, DataSet& set);
  void Write_Cpt(const std::vector<std::string>& holes, DataSet& set);
  void Write_Profile_Lines(DataSet& set);
  std::optional<std::string> Core_Header(const std::vector<const Record*>& records, std::size_t mode);
};

// Reports at most one finding per cell, because each failed test ends the check. A blank cell is
// an error only in a required column. Values are tested but not converted, so the files later get
// the text as it was typed.
void Importer::Check_Cell(const ColumnForm& column, const Cell& cell) {
  const std::string& text = cell.text;
  if (text.empty()) {
    if (column.required) Report(cell.place, "missing " + Header_Name(column));
    return;
  }
  // The bytes are read as unsigned, since non-ASCII bytes held in a signed char would be negative
  // and pass for control characters. A line break must be refused because each value goes into a
  // line-based file and would shift the lines after it.
  for (const unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      Report(cell.place, "a line break or control character cannot be written");
      return;
    }
  }
  std::string why;
  if (!base::Encode_Gbk(text, &why)) return Report(cell.place, "cannot be written in GBK: " + why);
  switch (column.kind) {
    case FieldKind::Number:
      if (!base::Strict_Number(text)) Report(cell.place, "'" + text + "' is not a number");
      break;
    case FieldKind::Name:
      // The hole name becomes part of a file name, so it must not lead to another folder. It also
      // opens the .ZK file as "name,type", where a comma would move the split.
      if (text.find_first_of("/\\") != std::string::npos)
        Report(cell.place, "hole name '" + text + "' holds a path separator");
      else if (text.find("..") != std::string::npos)
        Report(cell.place, "hole name '" + text + "' holds \"..\"");
      else if (text.find(',') != std::string::npos)
        Report(cell.place, "hole name '" + text + "' holds a comma");
      break;
    case FieldKind::Field:
      if (text.find(',') != std::string::npos)
        Report(cell.place, "'" + text + "' holds a comma, which would split the line");
      break;
    case FieldKind::Text:
      break;
  }
}

void Importer::Read_Sheet(const Sheet& sheet, const SheetForm& form) {
  // Must come before the entry is made below. The first sheet of a kind keeps its records and the
  // second is not read.
  if (sheets_.contains(form.kind)) {
    Report(sheet.name + "!1",
           "a second sheet of " + std::string(form.name) + " (" + std::string(form.english) + ")");
    return;
  }
  // The entry is made before the sheet proves usable, so an empty or incomplete sheet still counts
  // as present when Run looks for the holes sheet.
  SheetRecords& out = sheets_[form.kind];
  out.form = &form;
  // Read_Holes looks up the distance column even when the sheet has no rows, so the list needs its
  // full size before the early return.
  out.source.assign(form.columns.size(), -1);
  std::size_t r = 0;
  auto blank = [](const Row& row) {
    for (const auto& cell : row.cells)
      if (!Trim(cell).empty()) return false;
    return true;
  };
  while (r < sheet.rows.size() && blank(sheet.rows[r])) ++r;
  if (r == sheet.rows.size()) return;
  const Row& header = sheet.rows[r];
  std::vector<int> source(form.columns.size(), -1);
  for (std::size_t c = 0; c < header.cells.size(); ++c) {
    const int column = Find_Column(form, header.cells[c]);
    // Columns with an unknown header are ignored, so a sheet may carry extra ones.
    if (column < 0) continue;
    const std::string place = sheet.name + "!" + Column_Letters(int(c)) + std::to_string(header.number);
    if (source[std::size_t(column)] >= 0)
      Report(place, "a second column of " + Header_Name(form.columns[std::size_t(column)]));
    else
      source[std::size_t(column)] = int(c);
  }
  bool complete = true;
  // Goes through all columns before giving up, so the user learns of every missing one in a single
  // run.
  for (std::size_t k = 0; k < form.columns.size(); ++k) {
    if (form.columns[k].required && source[k] < 0) {
      Report(sheet.name + "!" + std::to_string(header.number), "no column " + Header_Name(form.columns[k]));
      complete = false;
    }
  }
  out.source = source;
  // Reading rows without a required column would add a missing-value finding for each of them.
  if (!complete) return;
  for (++r; r < sheet.rows.size(); ++r) {
    const Row& row = sheet.rows[r];
    Record record;
    bool any = false;
    for (std::size_t k = 0; k < form.columns.size(); ++k) {
      const int c = source[k];
      const std::string letters = Column_Letters(c < 0 ? 0 : c);
      // A row shorter than the header gives an empty cell with its normal address. A column absent
      // from the sheet has no letters, so its place is the row alone, such as "Sheet!12".
      Cell cell{c >= 0 && std::size_t(c) < row.cells.size() ? Trim(row.cells[std::size_t(c)]) : std::string(),
                sheet.name + "!" + (c < 0 ? std::string() : letters) + std::to_string(row.number)};
      any = any || !cell.text.empty();
      record.cells.push_back(std::move(cell));
    }
    // Skipped before the checks, which would otherwise report the required cells of a blank row.
    // Only form columns count: a row with text just in an unknown column is blank too.
    if (!any) continue;
    for (std::size_t k = 0; k < form.columns.size(); ++k) Check_Cell(form.columns[k], record[k]);
    out.records.push_back(std::move(record));
  }
}

std::vector<std::string> Importer::Read_Holes(DataSet& set, bool& has_hole_list) {
  std::vector<std::string> holes;
  const auto found = sheets_.find(SheetKind::Holes);
  if (found == sheets_.end()) return holes;
  const SheetForm& form = *found->second.form;
  auto at = [&](const Record& record, std::string_view key) -> const std::string& {
    return record[Column_Of(form, key)].text;
  };
  std::map<std::string, std::string> seen;  // upper-cased name -> where
  for (const Record& record : found->second.records) {
    const Cell& name = record[Column_Of(form, "hole")];
    if (name.text.empty()) continue;
    // Names that differ only in ASCII case are the same hole, so "zk1" after "ZK1" is a duplicate.
    // emplace keeps the first entry, which is how the message can tell where that one stands.
    const auto [it, fresh] = seen.emplace(base::To_Upper_Ascii(name.text), name.place);
    if (!fresh) {
      Report(name.place, "hole '" + name.text + "' is listed twice (first at " + it->second + ")");
      continue;
    }
    holes.push_back(name.text);
    // Added whether or not the sheet has a distance column; Run drops the whole list afterwards if
    // it has none. The three entries per hole are what Add_Hole in the export counts on.
    set.hole_list.insert(set.hole_list.end(), {name.text, at(record, "distance"), at(record, "list_note")});
    // Distance and list note are left out of this test because they go into the hole list. A hole
    // with nothing else filled in gets no .ZK file.
    bool has_header = false;
    for (const auto key :
         {"type", "depth", "depth_note", "collar", "x", "y", "cpt_scale", "cpt_note", "started", "finished"})
      has_header = has_header || !at(record, key).empty();
    if (!has_header) continue;
    const std::string& y = at(record, "y");
    // Seven lines whose order must match the line indices read in Add_Hole. With y given, x 100
    // and y 200 become "X=100,Y=200"; without it the x text is written as it is.
    set.hole_files[name.text + ".ZK"] = {name.text + "," + at(record, "type"),
                                         at(record, "depth") + "," + at(record, "depth_note"),
                                         at(record, "collar"),
                                         y.empty() ? at(record, "x") : "X=" + at(record, "x") + ",Y=" + y,
                                         at(record, "cpt_scale") + "," + at(record, "cpt_note"),
                                         at(record, "started"),
                                         at(record, "finished")};
  }
  // The presence of the column decides, not its values: a distance column left blank still
  // produces a hole list.
  has_hole_list = found->second.source[Column_Of(form, "distance")] >= 0;
  return holes;
}

// Collects the records of one kind under the hole name as spelled on the holes sheet, so rows for
// "zk1" and "ZK1" end up in the same file. Within a hole the records keep their sheet order, even
// when rows of other holes stand between them.
std::map<std::string, std::vector<const Record*>> Importer::Group_By_Hole(
    SheetKind kind, const std::vector<std::string>& holes) {
  std::map<std::string, std::vector<const Record*>> groups;
  const auto found = sheets_.find(kind);
  if (found == sheets_.end()) return groups;
  std::map<std::string, std::string> by_upper;
  for (const auto& hole : holes) by_upper[base::To_Upper_Ascii(hole)] = hole;
  const std::size_t column = Column_Of(*found->second.form, "hole");
  for (const Record& record : found->second.records) {
    const Cell& hole = record[column];
    if (hole.text.empty()) continue;
    const auto known = by_upper.find(base::To_Upper_Ascii(hole.text));
    // The record is reported and left out, so no file arises for a hole that is not listed.
    if (known == by_upper.end()) {
      Report(hole.place, "unknown hole '" + hole.text + "' (not on the 钻孔 (holes) sheet)");
      continue;
    }
    groups[known->second].push_back(&record);
  }
  return groups;
}

// Equal depths pass. A cell that is not a number is passed over, so 5, x, 3 still compares 3 with
// 5. After a step back the lower depth becomes the new measure, so 5, 3, 4 gives one finding, not
// two.
void Importer::Check_Downwards(const std::vector<const Record*>& records, std::size_t column) {
  std::optional<double> previous;
  for (const Record* record : records) {
    const auto depth = base::Strict_Number((*record)[column].text);
    if (!depth) continue;
    if (previous && *depth < *previous)
      Report((*record)[column].place, "depth " + (*record)[column].text + " goes backwards (above " +
                                          base::Format_General(*previous) + " on the row before)");
    previous = depth;
  }
}

// Gives the first line of a core or RQD file from the mode cells of one hole. The mode may stand
// on any of its rows, with the others blank, but two filled cells must match exactly: "m" and "M"
// already conflict. When it returns nullopt it has reported a finding.
std::optional<std::string> Importer::Core_Header(const std::vector<const Record*>& records,
                                                 std::size_t mode) {
  std::string chosen;
  for (const Record* record : records) {
    const Cell& cell = (*record)[mode];
    if (cell.text.empty()) continue;
    if (chosen.empty()) {
      chosen = cell.text;
    } else if (cell.text != chosen) {
      Report(cell.place, "mode '" + cell.text + "' differs from '" + chosen + "' above: one mode per hole");
      return std::nullopt;
    }
  }
  const std::string lower = base::To_Lower_Ascii(chosen);
  // A hole with no mode at all is taken as percent.
  if (lower.empty() || lower == "%" || lower == "0" || lower == "percent" || chosen == "百分比") return "0,0";
  if (lower == "m" || lower == "t" || lower == "length" || chosen == "长度") return "T,T";
  // Text with a comma is taken as a header line already in file form and kept, which lets a header
  // that the export passed through come back unchanged.
  if (chosen.find(',') != std::string::npos) return chosen;
  // The finding is placed on the hole's first record, even if the mode was typed further down.
  Report((*records.front())[mode].place, "unknown mode '" + chosen + "' (% or m)");
  return std::nullopt;
}

void Importer::Write_Records(SheetKind kind, const std::vector<std::string>& holes, DataSet& set) {
  const SheetForm& form = Sheet_Form(kind);
  const auto groups = Group_By_Hole(kind, holes);
  auto text = [&](const Record* record, std::string_view key) {
    return (*record)[Column_Of(form, key)].text;
  };
  for (const auto& [hole, records] : groups) {
    Lines lines;
    switch (kind) {
      case SheetKind::Lithology:
      case SheetKind::Strata:
      case SheetKind::Weathering:
        Check_Downwards(records, Column_Of(form, "bottom"));
        for (const Record* r : records) lines.push_back(text(r, "bottom") + "," + text(r, "code"));
        break;
      case SheetKind::Core:
      case SheetKind::Rqd: {
        Check_Downwards(records, Column_Of(form, "bottom"));
        const auto header = Core_Header(records, Column_Of(form, "mode"));
        // Without a header the file lacks its first line; this happens only along with a finding
        // from Core_Header.
        if (header) lines.push_back(*header);
        for (const Record* r : records) lines.push_back(text(r, "bottom") + "," + text(r, "value"));
        break;
      }
      case SheetKind::Lugeon:
      case SheetKind::Permeability:
      case SheetKind::Spt:
      case SheetKind::Samples:
        for (const Record* r : records) {
          // Compares the two ends of one record only; successive intervals may overlap or go back
          // up. A missing or non-numeric end skips the test, and equal ends pass.
          const auto from = base::Strict_Number(text(r, "from"));
          const auto to = base::Strict_Number(text(r, "to"));
          if (from && to && *to < *from)
            Report(
                (*r)[Column_Of(form, "to")].place,
                "depth " + text(r, "to") + " goes backwards (above the from depth " + text(r, "from") + ")");
          const std::string third = kind == SheetKind::Samples ? text(r, "number") + "," + text(r, "kind")
                                    : kind == SheetKind::Spt   ? text(r, "blows")
                                                               : text(r, "value");
          // Three lines per record, the spacing by which the export reads these files back.
          lines.insert(lines.end(), {text(r, "from"), text(r, "to"), third});
        }
        break;
      // Water rows are written in sheet order, with no check that the depths go downwards.
      case SheetKind::Water:
        for (const Record* r : records) lines.push_back(text(r, "depth") + "," + text(r, "note"));
        break;
      default:
        break;
    }
    // Groups exist only for holes that have records, so a hole without any gets no file of this
    // kind.
    set.hole_files[hole + std::string(form.file)] = std::move(lines);
  }
}

void Importer::Write_Cpt(const std::vector<std::string>& holes, DataSet& set) {
  const SheetForm& form = Sheet_Form(SheetKind::Cpt);
  const std::size_t depth = Column_Of(form, "depth");
  const std::size_t resistance = Column_Of(form, "resistance");
  const std::size_t friction = Column_Of(form, "friction");
  for (const auto& [hole, records] : Group_By_Hole(SheetKind::Cpt, holes)) {
    // The two readings are kept apart so that the depth order is checked within each. The export
    // may write a hole as depths 1, 2, 3 with resistance and then 1, 2, 3 with friction; checked
    // as one run, the return to 1 would be an error.
    std::vector<const Record*> with_resistance, with_friction;
    Lines j, j1;
    for (const Record* r : records) {
      // Such a row is reported and goes into neither file. A row with both readings goes into
      // both, under the same depth.
      if ((*r)[resistance].text.empty() && (*r)[friction].text.empty())
        Report((*r)[depth].place, "no cone resistance and no sleeve friction on this row");
      if (!(*r)[resistance].text.empty()) {
        with_resistance.push_back(r);
        j.push_back((*r)[depth].text + "," + (*r)[resistance].text);
      }
      if (!(*r)[friction].text.empty()) {
        with_friction.push_back(r);
        j1.push_back((*r)[depth].text + "," + (*r)[friction].text);
      }
    }
    Check_Downwards(with_resistance, depth);
    Check_Downwards(with_friction, depth);
    // A file is made only when it has lines, so a hole without friction values gets no .-j1 file.
    if (!j.empty()) set.hole_files[hole + ".-j"] = std::move(j);
    if (!j1.empty()) set.hole_files[hole + ".-j1"] = std::move(j1);
  }
}

void Importer::Write_Profile_Lines(DataSet& set) {
  const auto found = sheets_.find(SheetKind::Profile_Lines);
  if (found == sheets_.end()) return;
  const SheetForm& form = *found->second.form;
  for (const Record& record : found->second.records) {
    const Cell& line = record[Column_Of(form, "line")];
    // Case and leading dots or dashes are dropped, so "D0", "-d0" and ".-d0" all lead to ".-d0".
    std::string name = base::To_Lower_Ascii(line.text);
    while (!name.empty() && (name.front() == '.' || name.front() == '-')) name.erase(0, 1);
    const std::string ext = ".-" + name;
    bool known = false;
    for (const auto& candidate : Profile_Line_Extensions()) known = known || candidate == ext;
    if (!known) {
      // A blank line name is passed over here without a finding of its own, and the row is left
      // out.
      if (!line.text.empty())
        Report(line.place, "unknown line '" + line.text + "' (d0 to d9, f0 to f4, kw, j, g, xw)");
      continue;
    }
    // The first row for an extension creates its entry. Rows of different lines may be mixed on
    // the sheet; each line keeps the order of its own rows.
    set.profile_files[ext].push_back(record[Column_Of(form, "first")].text + "," +
                                     record[Column_Of(form, "second")].text);
  }
}

ImportResult Importer::Run(const Book& book) {
  for (const Sheet& sheet : book.sheets)
    if (const SheetForm* form = Find_Sheet_Form(sheet.name)) Read_Sheet(sheet, *form);
  ImportResult result;
  // The holes sheet may be absent only when nothing was recognised or the profile lines stand
  // alone, since those need no hole.
  if (!sheets_.contains(SheetKind::Holes) && !sheets_.empty() &&
      !(sheets_.size() == 1 && sheets_.contains(SheetKind::Profile_Lines)))
    Report("钻孔!1", "no sheet 钻孔 (holes): every hole must be listed there");
  // Has to precede the writers below, which match their records against these names.
  const auto holes = Read_Holes(result.set, result.has_hole_list);
  result.set.holes = holes;
  for (const auto kind : {SheetKind::Lithology, SheetKind::Strata, SheetKind::Weathering, SheetKind::Lugeon,
                          SheetKind::Permeability, SheetKind::Spt, SheetKind::Samples, SheetKind::Water,
                          SheetKind::Core, SheetKind::Rqd})
    Write_Records(kind, holes, result.set);
  Write_Cpt(holes, result.set);
  Write_Profile_Lines(result.set);
  // Emptying the list makes the import treat it as not there, so a workbook without distances
  // brings no hole list to write.
  if (!result.has_hole_list) result.set.hole_list.clear();
  // Moved out last, because the steps above still add to it.
  result.findings = std::move(findings_);
  return result;
}

}  // namespace

// A fresh Importer for each call, so nothing carries over from an earlier workbook.
ImportResult Import_Book(const Book& book) { return Importer().Run(book); }

}  // namespace vever::workbook
