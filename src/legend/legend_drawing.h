#pragma once
// The legend drawn from the lines of a legend list: a title, then one cell per entry in columns,
// each a stratum-code cell, a hatch sample or a symbol block with its texts.
#include <string>
#include <vector>

#include "cadhost/model/drawing.h"
#include "context/context.h"

namespace vever::legend {

struct LegendLayout {
  double x0 = 0;  // reference point of the first cell
  double y0 = 0;
  double ncols = 1;  // whole number, at least 1
  double colw = 60;
  double rowsp = 10;
};

// Rows of a table of n entries in ncols columns (the last column may be shorter).
long long Legend_Rows(long long n, double ncols);
// Reference point of entry k: the columns fill from the top down, one after the other.
cadhost::Point Legend_Cell(const LegendLayout& layout, long long k, long long rows);

// The entries that take a cell, in order: no empty line, no line twice, and no permeability
// limit without a name (the class without a lower limit).
std::vector<std::string> Legend_Cells(const std::vector<std::string>& entries);

// The title and one cell per entry of Legend_Cells.
void Draw_Legend(context::Context& ctx, const LegendLayout& layout, const std::vector<std::string>& entries);
// One entry at its reference point, by its kind (the text before its first comma).
void Draw_Legend_Entry(context::Context& ctx, double x, double y, const std::string& entry);

void Draw_Legend_Title(context::Context& ctx, double x0, double y0, double ncols, double colw);
void Draw_Stratum_Cell(context::Context& ctx, double x, double y, const std::string& text);
void Draw_Hatch_Cell(context::Context& ctx, double x, double y, const std::string& text);
void Draw_Other_Block(context::Context& ctx, double x, double y, const std::string& text);
void Insert_Legend_Symbol(context::Context& ctx, double x, double y, const std::string& kind,
                          const std::string& text);
void Write_Legend_Texts(context::Context& ctx, double x, double y, const std::string& kind,
                        const std::string& text);

// The cell drawn for an entry the legend does not know.
inline constexpr const char* kDefaultStratumCell = "Q$4^al, 第四系人工堆积";

}  // namespace vever::legend
