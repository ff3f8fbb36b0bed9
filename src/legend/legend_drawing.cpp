/*
 * Draws a legend list into the open drawing as a title and a grid of cells. Draw_Legend filters
 * the entries, works out the number of rows and hands each cell's reference point to
 * Draw_Legend_Entry, which cuts off the kind and chooses how the cell is drawn. Symbol kinds take
 * two independent steps, Insert_Legend_Symbol for the block and, for some, Write_Legend_Texts for
 * the words. Offsets in the cell functions are drawing units from the reference point, the lower
 * left corner of a box 20 wide and 10 high.
 */
#include "legend/legend_drawing.h"

#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "base/file_lookup.h"
#include "base/text_codec.h"
#include "cadhost/session.h"
#include "context/guarded_step.h"
#include "data/code_lists.h"
#include "draw/code_markup.h"
#include "draw/drawing_layers.h"
#include "draw/guarded_entities.h"
#include "draw/litho_pattern.h"
#include "draw/plain_entities.h"

namespace vever::legend {

namespace {

using cadhost::Point;

constexpr int kLeft = 0, kCentre = 1, kRight = 2, kMiddle = 4;

// A line is peeled field by field: rest can hold further commas and is cut again where a kind has
// more fields.
struct Fields {
  std::string first;
  std::string rest;
};

// Blank text must return early, since substr throws when it is given npos as its start.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

Fields Cut(const std::string& text) {
  const draw::SplitFields fields = draw::Split_Field(text, ",");
  return {fields[0], fields[1]};
}

void Text_At(context::Context& ctx, const std::string& text, Point at, double height, double width_factor,
             std::optional<int> alignment = std::nullopt, std::optional<double> oblique = std::nullopt) {
  draw::TextLook look;
  look.width_factor = width_factor;
  look.alignment = alignment;
  look.oblique = oblique;
  draw::Add_Text(ctx, "legend text", text, at, height, look);
}

// A block path names a file when it or its ".dxf" twin is there, in any letter case.
bool Block_File_Exists(const std::string& path) {
  if (base::Find_File(path)) return true;
  return base::Find_File(std::filesystem::path(path).replace_extension(".dxf").string()).has_value();
}

// Throws as the host does when the block cannot be inserted.
void Insert_Block_At(context::Context& ctx, double x, double y, const std::string& path, double scale) {
  draw::Model_Space(ctx).InsertBlock({draw::Finite_Coordinate(x), draw::Finite_Coordinate(y)}, path, scale,
                                     scale, scale, 0);
}

// FH, TSL and TSL1 put the code into the file name, so FH with code 3 is FH3.dwg; the other kinds
// ignore it. Keys are upper case and matched exactly, so the caller converts first. An unknown
// kind gives an empty name, which Insert_Legend_Symbol takes as nothing to insert.
std::string Symbol_File(const std::string& kind, const std::string& code) {
  static const std::map<std::string, std::string, std::less<>> files{
      {"QF", "QF"},       {"QYYZY", "QYYZY"},  {"QYRDY", "QYRDY"}, {"QYA1", "QYA1"}, {"QYB1", "QYB1"},
      {"QYD1", "QYD1"},   {"QYE1", "QYE1"},    {"SW", "DXSW"},     {"ZK1", "ZK1"},   {"ZK2", "ZK2"},
      {"ZK6", "ZK6"},     {"ZK", "ZK"},        {"BG", "BG"},       {"PMFX", "PMFX"}, {"XJPM", "XJPM"},
      {"DCFJX", "DCFJX"}, {"KSGC", "ZK_KSGC"}, {"YXFJX", "YXFJX"}, {"TCJX", "TCJX"}, {"DXSWX", "DXSWX"}};
  if (kind == "FH" || kind == "TSL" || kind == "TSL1") return kind + code + ".dwg";
  const auto found = files.find(kind);
  return found == files.end() ? std::string() : found->second + ".dwg";
}

// The words of the symbols whose line holds only values (an elevation, a label): without them
// the cell would not say what it shows.
const char* Symbol_Description(const std::string& kind) {
  if (kind == "SW") return "地下水位(m)及观测日期";
  if (kind == "ZK") return "孔号 孔口高程(m)/孔深(m)";
  if (kind == "KSGC") return "孔深(m)-孔底高程(m)";
  if (kind == "XJPM") return "交叉剖面";
  if (kind == "PMFX") return "剖面方向";
  return nullptr;
}

// Starts just right of the box, at the place where Write_Symbol_Values puts the description of
// kinds that carry their own.
void Write_Description(context::Context& ctx, double x, double y, const std::string& text) {
  Text_At(ctx, text, {x + 22.5, y + 3.5}, 3.5, 0.8, kLeft);
}

// Left of the column symbol (which stands at the middle of the box) and inside the box: a long
// number is drawn narrower.
void Write_Sample_Number(context::Context& ctx, double x, double y, const std::string& number) {
  // A character is reckoned 0.8 of the height wide. Three make 7.2, or 5.76 at the usual factor,
  // and fit; four make 9.6, or 7.68, and are narrowed to 7.2 / 9.6 = 0.75. Empty text keeps 0.8
  // and never reaches the division.
  constexpr double kRoom = 7.2, kHeight = 3;
  const int characters = base::Count_Characters(number);
  const double natural = 0.8 * kHeight * characters;
  const double width_factor = natural * 0.8 > kRoom ? kRoom / natural : 0.8;
  Text_At(ctx, number, {x + 7.8, y + 3.5}, kHeight, width_factor, kRight);
}

}  // namespace

// Rounds up: 7 entries in 3 columns take (7 + 2) / 3 = 3 rows. A fractional count is cut to whole
// columns, and one below 1 or NaN counts as a single column.
long long Legend_Rows(long long n, double ncols) {
  if (n <= 0) return 0;
  // More columns than entries leave one row; this also keeps a huge count out of integer range.
  long long columns = 1;
  if (ncols >= static_cast<double>(n))
    columns = n;
  else if (ncols >= 1)
    columns = static_cast<long long>(ncols);
  return (n + columns - 1) / columns;
}

// rows must be at least 1, as it is the divisor; Legend_Rows ensures that whenever there is an
// entry. With 3 rows, entry 4 falls in column 1, row 1, which at the default layout is 60 right of
// and 20 below the first cell. The 10 added to rowsp is the height of a box, so rowsp is the clear
// gap between boxes.
Point Legend_Cell(const LegendLayout& layout, long long k, long long rows) {
  const long long column = k / rows, row = k % rows;
  return {layout.x0 + static_cast<double>(column) * layout.colw,
          layout.y0 - static_cast<double>(row) * (layout.rowsp + 10)};
}

std::vector<std::string> Legend_Cells(const std::vector<std::string>& entries) {
  std::vector<std::string> cells;
  std::set<std::string, std::less<>> seen;
  for (const std::string& entry : entries) {
    const std::string line = Trimmed(entry);
    // Lines that differ only in blanks at their ends count as the same, and the first one keeps
    // its place.
    if (line.empty() || !seen.insert(line).second) continue;
    // The class without a lower limit has neither a line nor a name to show.
    const auto [kind, rest] = Cut(line);
    if (kind == "TSL" && Trimmed(Cut(rest).rest).empty()) continue;
    cells.push_back(entry);
  }
  return cells;
}

void Draw_Legend(context::Context& ctx, const LegendLayout& layout, const std::vector<std::string>& entries) {
  // Has to be a named object: it lasts until the function returns and so covers the title and the
  // cells, while a temporary would end on this line.
  const draw::KindLayerScope on_layer(ctx, draw::LayerKind::Legend);
  const std::vector<std::string> cells = Legend_Cells(entries);
  const auto n = static_cast<long long>(cells.size());
  // Counted after the filter, so dropped entries leave no gaps in the grid.
  const long long rows = Legend_Rows(n, layout.ncols);
  Draw_Legend_Title(ctx, layout.x0, layout.y0, layout.ncols, layout.colw);
  for (long long k = 0; k < n; ++k) {
    const Point at = Legend_Cell(layout, k, rows);
    Draw_Legend_Entry(ctx, at.x, at.y, cells[static_cast<std::size_t>(k)]);
  }
}

// Kinds are matched in the case they are written in; only the sample or hole type that follows QY
// or ZK is converted to upper case. An unknown kind still fills its place, with the default
// stratum cell.
void Draw_Legend_Entry(context::Context& ctx, double x, double y, const std::string& entry) {
  const auto [kind, rest] = Cut(entry);
  if (kind == "DC") {
    Draw_Stratum_Cell(ctx, x, y, rest);
  } else if (kind == "TC") {
    Draw_Hatch_Cell(ctx, x, y, rest);
  } else if (kind == "FH" || kind == "TSL" || kind == "TSL1" || kind == "QF") {
    Insert_Legend_Symbol(ctx, x, y, kind, rest);
  } else if (kind == "QY") {
    // "QY,a1,3,words" becomes kind QYA1 with the text "3,words": block QYA1.dwg, sample number 3
    // and the description beside it.
    const auto [sample, rest2] = Cut(rest);
    const std::string kind2 = "QY" + base::To_Upper_Ascii(sample);
    Insert_Legend_Symbol(ctx, x, y, kind2, rest2);
    Write_Legend_Texts(ctx, x, y, kind2, rest2);
  } else if (kind == "ZKBH") {
    // ZKBH, not ZK, draws the plain ZK block with its values. The ZK kind below adds its type to
    // the name, as in ZK1, and writes no texts.
    Insert_Legend_Symbol(ctx, x, y, "ZK", rest);
    Write_Legend_Texts(ctx, x, y, "ZK", rest);
  } else if (kind == "ZK") {
    const auto [type, rest2] = Cut(rest);
    Insert_Legend_Symbol(ctx, x, y, "ZK" + base::To_Upper_Ascii(type), rest2);
  } else if (kind == "BG" || kind == "SW" || kind == "XJPM" || kind == "PMFX" || kind == "KSGC" ||
             kind == "DCFJX" || kind == "YXFJX" || kind == "TCJX" || kind == "DXSWX") {
    Insert_Legend_Symbol(ctx, x, y, kind, rest);
    Write_Legend_Texts(ctx, x, y, kind, rest);
  } else if (kind == "OTHERS") {
    Draw_Other_Block(ctx, x, y, rest);
  } else {
    Draw_Stratum_Cell(ctx, x, y, kDefaultStratumCell);
  }
}

void Draw_Legend_Title(context::Context& ctx, double x0, double y0, double ncols, double colw) {
  // The width is that of the columns asked for, even when the entries fill fewer. Three columns of
  // 60 put the centre at x0 + 70.
  Text_At(ctx, "图  例", {x0 + ncols * colw / 2 - 20, y0 + 30}, 6, 1.2, kCentre);
}

void Draw_Stratum_Cell(context::Context& ctx, double x, double y, const std::string& text) {
  const auto [code, name] = Cut(text);
  const draw::CodeParts parts = draw::Parse_Code_Markup(code);
  // The raised and lowered parts start at one fixed x, one above the other, however wide the main
  // code is.
  Text_At(ctx, parts.code_main, {x + 5, y + 3}, 5, 0.9);
  Text_At(ctx, parts.code_sup, {x + 9.5, y + 5.5}, 2, 0.8);
  Text_At(ctx, parts.code_sub, {x + 9.5, y + 2.55}, 2, 0.8);
  Text_At(ctx, name, {x + 22.25, y + 3.5}, 3.5, 0.8);
  // This block goes in at scale 10, unlike the other legend blocks, which are inserted at 1.
  const std::string box = ctx.Tq_Path() + "tlk.dwg";
  context::Run_Step(
      ctx, "legend cell box", [&] { Insert_Block_At(ctx, x, y, box, 10); }, box);
}

void Draw_Hatch_Cell(context::Context& ctx, double x, double y, const std::string& text) {
  const auto [code, name] = Cut(text);
  // The first corner is repeated at the end to close the outline that bounds the hatch.
  const auto outline = draw::Add_Polyline(ctx, "legend hatch cell",
                                          {{x, y}, {x + 20, y}, {x + 20, y + 10}, {x, y + 10}, {x, y}});
  // Without an outline there is nothing to hatch, but the name below is still written.
  if (outline) {
    draw::HatchLook look;
    look.pattern = draw::Litho_Pattern(ctx, code, draw::kLegendSample, code + ".pat");
    look.color = data::Hole_Color(ctx, code);
    draw::Add_Pattern_Hatch(ctx, "legend hatch cell", *outline, look, code + ".pat");
  }
  Text_At(ctx, name, {x + 22.25, y + 3.5}, 3.5, 0.8);
}

void Draw_Other_Block(context::Context& ctx, double x, double y, const std::string& text) {
  const auto [block, description] = Cut(text);
  const std::string path = ctx.Tq_Path() + block + ".dwg";
  const bool inserted = context::Run_Step(
      ctx, "legend block", [&] { Insert_Block_At(ctx, x, y, path, 1); }, path);
  // A block that could not be inserted is replaced by the default cell, so the place in the grid
  // is not left empty.
  if (!inserted) Draw_Stratum_Cell(ctx, x, y, kDefaultStratumCell);
}

// An unknown kind or a missing block file ends this without a message. Nothing is returned, so a
// caller that goes on to Write_Legend_Texts writes the values whether or not the symbol was
// inserted.
void Insert_Legend_Symbol(context::Context& ctx, double x, double y, const std::string& kind,
                          const std::string& text) {
  const std::string code = base::To_Upper_Ascii(Cut(text).first);
  const std::string file = Symbol_File(base::To_Upper_Ascii(kind), code);
  if (file.empty()) return;
  const std::string path = ctx.Tq_Path() + file;
  if (!Block_File_Exists(path)) return;
  // Without a drawing every step fails quietly; the session has shown its own message.
  if (!ctx.session.model_space) {
    ctx.Record_Diagnostic("legend symbol", "no drawing is open", path);
    return;
  }
  // The exception is shown and ends here, so that one bad block does not stop the cells after it.
  try {
    Insert_Block_At(ctx, x, y, path, 1);
  } catch (const std::exception& error) {
    ctx.ui.Show_Message(error.what());
  }
}

namespace {

// Takes the kind as Draw_Legend_Entry composed it, such as QYA1 rather than QY, and places each
// value where that symbol needs it. A kind without a branch gets no values.
void Write_Symbol_Values(context::Context& ctx, double x, double y, const std::string& kind,
                         const std::string& text) {
  const auto [f1, f2] = Cut(text);
  if (kind == "ZK") {
    // Three fields: "5,45.3,60" puts 5 left of the symbol, 45.3 above and 60 below.
    const auto [f2a, f2b] = Cut(f2);
    Text_At(ctx, f1, {x + 6.5, y + 3.5}, 3, 0.65, kRight);
    Text_At(ctx, f2a, {x + 12, y + 6.2}, 3, 0.8, kCentre);
    Text_At(ctx, f2b, {x + 12, y + 1}, 3, 0.8, kCentre);
  } else if (kind == "SW") {
    Text_At(ctx, f1, {x + 12, y + 6.2}, 3, 0.8, kCentre);
    Text_At(ctx, f2, {x + 12, y + 1}, 3, 0.65, kCentre);
  } else if (kind == "BG") {
    Text_At(ctx, f1, {x + 13, y + 3.5}, 3, 0.8, kRight);
  } else if (kind == "XJPM" || kind == "PMFX") {
    // The text is written uncut here, so commas in it stay; the same holds for KSGC and the four
    // line kinds below.
    Text_At(ctx, text, {x + 10, y + 5}, 3.5, 0.8, kCentre);
  } else if (kind == "KSGC") {
    Text_At(ctx, text, {x + 10, y + 5}, 2.5, 0.8, kMiddle, 0.0);
  } else if (kind == "DCFJX" || kind == "YXFJX" || kind == "TCJX" || kind == "DXSWX") {
    Text_At(ctx, text, {x + 22.5, y + 3.5}, 3.5, 0.8, kLeft, 0.0);
  } else if (kind == "QYYZY" || kind == "QYRDY") {
    Write_Sample_Number(ctx, x, y, f1);
  } else if (kind == "QYA1" || kind == "QYB1" || kind == "QYE1") {
    Write_Sample_Number(ctx, x, y, f1);
    Text_At(ctx, f2, {x + 22.5, y + 3.5}, 3.5, 0.8, kLeft);
  } else if (kind == "QYD1") {
    // Centred in the box at a fixed width factor, unlike the other sample numbers, which stand
    // left of the symbol and narrow to fit.
    Text_At(ctx, f1, {x + 10, y + 3.2}, 3, 0.8, kMiddle);
    Text_At(ctx, f2, {x + 22.5, y + 3.5}, 3.5, 0.8, kLeft);
  }
}

}  // namespace

void Write_Legend_Texts(context::Context& ctx, double x, double y, const std::string& kind,
                        const std::string& text) {
  Write_Symbol_Values(ctx, x, y, kind, text);
  // A kind given a fixed description must not also write its own at x + 22.5 in
  // Write_Symbol_Values, or the two would overprint. At present no kind does both.
  if (const char* description = Symbol_Description(kind)) Write_Description(ctx, x, y, description);
}

}  // namespace vever::legend
