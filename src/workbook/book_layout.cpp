/*
 * Holds the fixed table of sheets and columns a borehole workbook can have, and matches names
 * typed by people against it. Small builders assemble the column groups several sheets share,
 * Build_Forms puts them into one list, and Sheet_Forms builds that list once and keeps it for the
 * life of the program. The lookups search it in order and hand out references, pointers or indexes
 * into it. Typed names go through Normalize_Header on both sides of the comparison, while column
 * keys and sheet kinds are matched exactly and must exist.
 */
#include "workbook/book_layout.h"

#include <cstdlib>

#include "base/text_codec.h"

namespace vever::workbook {

namespace {

using FK = FieldKind;

// The first column of every sheet except the profile lines one, which is keyed by line instead of
// hole.
ColumnForm Hole_Column() {
  return {
      "hole", {"孔号", "钻孔编号", "hole", "hole id", "borehole"}, FK::Name, true, "钻孔编号，与钻孔表一致",
      {}};
}

// The form keeps string views, not copies, so the arguments must outlive the table. String
// literals do; a view of a temporary std::string would dangle.
ColumnForm Column(std::string_view key, std::vector<std::string_view> names, FK kind, bool required,
                  std::string_view note, std::vector<std::string_view> choices = {}) {
  return {key, std::move(names), kind, required, note, std::move(choices)};
}

// For sheets whose rows give one bottom depth and a code, unlike Test_Columns, whose rows give
// both ends of a section.
std::vector<ColumnForm> Interval_Columns(std::string_view code_note, std::vector<std::string_view> code_names,
                                         std::vector<std::string_view> choices = {}) {
  return {Hole_Column(),
          Column("bottom", {"层底深度", "底深", "深度", "bottom depth", "bottom", "depth"}, FK::Number, true,
                 "该层底面距孔口的深度，米；自上而下填写"),
          Column("code", std::move(code_names), FK::Text, true, code_note, std::move(choices))};
}

// The caller's value column comes last, so a sheet that needs more columns can append them after
// it, as samples does with kind.
std::vector<ColumnForm> Test_Columns(ColumnForm value) {
  return {
      Hole_Column(),
      Column("from", {"起始深度", "起深", "from depth", "from", "top"}, FK::Number, true, "试验段顶深，米"),
      Column("to", {"终止深度", "止深", "to depth", "to"}, FK::Number, true, "试验段底深，米"),
      std::move(value)};
}

// Shared by core recovery and RQD, which differ only in the names and note of the value column.
// The mode column is optional and offers "%" and "m".
std::vector<ColumnForm> Core_Columns(std::vector<std::string_view> value_names, std::string_view value_note) {
  return {Hole_Column(),
          Column("mode", {"计量方式", "计量", "mode"}, FK::Text, false,
                 "%＝百分比（默认），m＝岩芯长度；每孔填在第一行即可", {"%", "m"}),
          Column("bottom", {"回次底深", "底深", "深度", "bottom depth", "bottom", "depth"}, FK::Number, true,
                 "回次底面深度，米；自上而下填写"),
          Column("value", std::move(value_names), FK::Number, true, value_note)};
}

// The order here is the search order of the lookups. Within one sheet, no two columns may share a
// header name once normalized, because Find_Column stops at the first match and the later column
// could not be reached by that name.
std::vector<SheetForm> Build_Forms() {
  std::vector<SheetForm> forms;
  forms.push_back(
      {SheetKind::Holes,
       "钻孔",
       "holes",
       ".ZK",
       {Hole_Column(),
        Column("distance", {"距离", "孔位距离", "distance", "offset"}, FK::Number, false,
               "钻孔距剖面起点的水平距离，米（写入剖面孔表）"),
        Column("list_note", {"孔表备注", "list note"}, FK::Text, false, "剖面孔表中该孔的第三行，一般留空"),
        Column("type", {"孔型", "钻孔类型", "hole type", "type"}, FK::Number, false,
               "1＝土钻钻孔，2＝机钻钻孔，6＝静力触探孔；空白按1", {"1", "2", "6"}),
        Column("depth", {"孔深", "hole depth", "depth"}, FK::Number, false, "钻孔深度，米"),
        Column("depth_note", {"孔深备注", "depth note"}, FK::Text, false, "孔深后的附注"),
        Column("collar", {"孔口高程", "高程", "collar elevation", "collar", "elevation"}, FK::Number, false,
               "孔口高程，米"),
        Column("x", {"X", "坐标X"}, FK::Text, false, "孔口坐标X"),
        Column("y", {"Y", "坐标Y"}, FK::Text, false, "孔口坐标Y"),
        Column("cpt_scale", {"静探比例尺", "静探比例", "cpt scale"}, FK::Number, false,
               "静力触探曲线的横向比例值（孔型6），其他孔填0"),
        Column("cpt_note", {"静探说明", "cpt note"}, FK::Text, false, "比例值后的说明"),
        Column("started", {"开孔", "开孔日期", "started"}, FK::Text, false, "开孔记录，整行文字"),
        Column("finished", {"终孔", "终孔日期", "finished"}, FK::Text, false, "终孔记录，整行文字")}});
  forms.push_back({SheetKind::Lithology, "岩性", "lithology", ".-c",
                   Interval_Columns("岩性代码，即填充图案名（如qb01）",
                                    {"岩性代码", "岩性", "lithology code", "lithology", "code"})});
  forms.push_back(
      {SheetKind::Strata, "地层", "strata", ".-b",
       Interval_Columns("地层代码（如Q$4^ml）", {"地层代码", "地层", "stratum code", "stratum", "code"})});
  // The codes are also given as choices, so the template can offer them as a drop-down; the note
  // explains the same seven values.
  forms.push_back({SheetKind::Weathering, "风化", "weathering", ".-g",
                   Interval_Columns("f＝覆盖层，5＝中，4＝全，3＝强，2＝弱，1＝微，0＝新",
                                    {"风化代码", "风化", "风化程度", "weathering code", "weathering", "code"},
                                    {"f", "5", "4", "3", "2", "1", "0"})});
  forms.push_back({SheetKind::Lugeon, "压水", "lugeon", ".-m",
                   Test_Columns(Column("value", {"透水率", "吕荣值", "lugeon value", "lugeon", "q", "value"},
                                       FK::Number, true, "透水率q，Lu"))});
  forms.push_back({SheetKind::Permeability, "渗透", "permeability", ".-n",
                   Test_Columns(Column("value", {"渗透系数", "permeability", "k", "value"}, FK::Number, true,
                                       "渗透系数，科学计数法（如2.5E-5）"))});
  forms.push_back({SheetKind::Spt, "标贯", "spt", ".-q",
                   Test_Columns(Column("blows", {"击数", "锤击数", "blow count", "blows", "n"}, FK::Text,
                                       true, "标准贯入击数"))});
  // The number is a Field because the kind follows it, so a comma inside it would split it in two.
  auto samples = Test_Columns(
      Column("number", {"样号", "取样编号", "编号", "sample number", "number"}, FK::Field, true, "样品编号"));
  samples.push_back(Column("kind", {"样品类型", "类型", "sample kind", "kind"}, FK::Text, false,
                           "1＝原状样，2＝扰动样，A、B、E＝取样及编号，D＝取水样及编号",
                           {"1", "2", "A", "B", "D", "E"}));
  forms.push_back({SheetKind::Samples, "取样", "samples", ".-o", std::move(samples)});
  forms.push_back({SheetKind::Water,
                   "水位",
                   "water levels",
                   ".-l",
                   {Hole_Column(),
                    Column("depth", {"水位深度", "深度", "water depth", "depth"}, FK::Number, true,
                           "稳定水位距孔口的深度，米；只画第一行"),
                    Column("note", {"备注", "说明", "日期", "note", "date"}, FK::Text, false,
                           "水位符号下的文字（如观测日期）")}});
  forms.push_back({SheetKind::Core, "岩芯采取率", "core recovery", ".-e",
                   Core_Columns({"采取率", "岩芯采取率", "数值", "recovery", "value"}, "岩芯采取率，%或米")});
  forms.push_back(
      {SheetKind::Rqd, "RQD", "rqd", ".-f", Core_Columns({"rqd", "数值", "value"}, "RQD，%或米")});
  // The file is empty because one sheet feeds two files: resistance goes to .-j and friction to
  // .-j1, both against the same depth column. Each of the two is optional.
  forms.push_back(
      {SheetKind::Cpt,
       "静探",
       "cpt",
       "",
       {Hole_Column(), Column("depth", {"深度", "depth"}, FK::Number, true, "测点深度，米；自上而下填写"),
        Column("resistance", {"锥尖阻力", "cone resistance", "qc"}, FK::Number, false,
               "锥尖阻力，MPa（写入.-j）"),
        Column("friction", {"侧壁摩阻力", "侧摩阻力", "sleeve friction", "fs"}, FK::Number, false,
               "侧壁摩阻力，kPa（写入.-j1）")}});
  // One sheet carries many lines, told apart by the line column, so there is no single file to
  // name. The values in its note correspond to the endings in Profile_Line_Extensions: d0 belongs
  // to .-d0, kw to .-kw.
  forms.push_back(
      {SheetKind::Profile_Lines,
       "剖面线",
       "profile lines",
       "",
       {Column("line", {"线", "线名", "line"}, FK::Text, true,
               "d0~d9＝地形线，f0~f4＝风化线，kw＝开挖线，j＝交叉剖面，g＝剖面方向，xw＝水库水位"),
        Column("first", {"距离", "第一项", "distance", "first"}, FK::Number, true, "点距剖面起点的距离，米"),
        Column("second", {"数值", "高程", "第二项", "value", "elevation", "second"}, FK::Number, true,
               "点的高程（或该线的第二项）")}});
  return forms;
}

bool Is_Blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

const std::vector<SheetForm>& Sheet_Forms() {
  // A function-local static is built on the first call and never changed, so pointers and
  // references into it stay valid for callers.
  static const std::vector<SheetForm> forms = Build_Forms();
  return forms;
}

const SheetForm& Sheet_Form(SheetKind kind) {
  for (const auto& form : Sheet_Forms())
    if (form.kind == kind) return form;
  // Reached only when a SheetKind has no entry in Build_Forms; a new kind needs one there.
  std::abort();
}

const SheetForm* Find_Sheet_Form(std::string_view sheet_name) {
  // Bracketed text is dropped from sheet names too, so "Holes (2)" becomes "holes" and finds the
  // same form as "holes". Two sheets of one book can therefore map to one form.
  const std::string name = Normalize_Header(sheet_name);
  for (const auto& form : Sheet_Forms())
    if (name == Normalize_Header(form.name) || name == Normalize_Header(form.english)) return &form;
  return nullptr;
}

// Walks by code point so that full-width brackets and blanks are recognized, but copies the
// original bytes of what it keeps. "Hole ID [no.]" gives "holeid", which is also what the listed
// name "hole id" gives.
std::string Normalize_Header(std::string_view header) {
  std::string out;
  // Counts open brackets, so nested ones are dropped whole. The shapes are interchangeable: "(m]"
  // closes. A bracket that is never closed drops the rest of the header.
  int depth = 0;
  for (std::size_t pos = 0; pos < header.size();) {
    const std::size_t start = pos;
    const char32_t cp = base::Read_Code_Point(header, pos);
    if (cp == U'(' || cp == U'（' || cp == U'[' || cp == U'【') {
      ++depth;
    } else if (cp == U')' || cp == U'）' || cp == U']' || cp == U'】') {
      // A stray closing bracket is dropped without taking the count below zero, which would
      // otherwise suppress the text after it.
      if (depth > 0) --depth;
    } else if (depth == 0 && !(cp < 0x80 && Is_Blank(char(cp))) && cp != U'　') {
      out.append(header.substr(start, pos - start));
    }
  }
  return base::To_Lower_Ascii(out);
}

int Find_Column(const SheetForm& form, std::string_view header) {
  const std::string wanted = Normalize_Header(header);
  // A header such as "(m)" normalizes to nothing and names no column.
  if (wanted.empty()) return -1;
  for (std::size_t i = 0; i < form.columns.size(); ++i)
    for (const auto name : form.columns[i].names)
      if (Normalize_Header(name) == wanted) return int(i);
  return -1;
}

// Keys are compared as written, without normalizing. A key missing from the form is a programming
// error and aborts, unlike an unknown header in Find_Column, which is ordinary input.
std::size_t Column_Of(const SheetForm& form, std::string_view key) {
  for (std::size_t i = 0; i < form.columns.size(); ++i)
    if (form.columns[i].key == key) return i;
  std::abort();
}

}  // namespace vever::workbook
