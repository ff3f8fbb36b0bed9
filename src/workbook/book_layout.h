#pragma once
// The layout of a borehole workbook: which sheets it has, which columns each sheet has, and how a
// sheet name or a column header written by a person is matched to them.
#include <string>
#include <string_view>
#include <vector>

namespace vever::workbook {

enum class SheetKind {
  Holes,
  Lithology,
  Strata,
  Weathering,
  Lugeon,
  Permeability,
  Spt,
  Samples,
  Water,
  Core,
  Rqd,
  Cpt,
  Profile_Lines
};

// What a column's cells must hold.
enum class FieldKind {
  Text,    // any text on one line
  Field,   // text that is followed by another field on its line: no comma
  Name,    // a hole name: becomes a file name
  Number,  // a decimal number (E notation allowed)
};

struct ColumnForm {
  std::string_view key;                 // what the importer and exporter call it
  std::vector<std::string_view> names;  // header names: the first is the Chinese one written out
  FieldKind kind = FieldKind::Text;
  bool required = false;
  std::string_view note;                  // one line for the notes sheet, in Chinese
  std::vector<std::string_view> choices;  // drop-down values of the template
};

struct SheetForm {
  SheetKind kind;
  std::string_view name;     // Chinese sheet name, the one written out
  std::string_view english;  // its English alternative
  std::string_view file;     // the file it becomes ("" when it is not one file)
  std::vector<ColumnForm> columns;
};

const std::vector<SheetForm>& Sheet_Forms();
const SheetForm& Sheet_Form(SheetKind kind);

// The form whose Chinese or English name the sheet name equals (ASCII letter case and blanks
// ignored); nullptr when none.
const SheetForm* Find_Sheet_Form(std::string_view sheet_name);

// A header as it is compared: surrounding and inner blanks dropped, ASCII letters lower-cased and
// units in brackets dropped: "层底深度(m)", "深度（m）", "Depth [m]" give "层底深度", "深度", "depth".
std::string Normalize_Header(std::string_view header);

// The index into form.columns of the column the header names; -1 when none.
int Find_Column(const SheetForm& form, std::string_view header);

// The index into form.columns of the column with this key (the key must exist).
std::size_t Column_Of(const SheetForm& form, std::string_view key);

// The name of the notes sheet, which readers skip.
inline constexpr std::string_view kNotesSheet = "说明";

}  // namespace vever::workbook
