// The symbol blocks of the legend. Each is a cell of 20 by 10 units whose lower-left corner is
// the base point. The legend writes its own texts into some cells (sample numbers, elevations,
// labels): the symbols keep clear of those places. Where the legend leaves out the description
// of its line (weathering and permeability limits, hole types, undisturbed and disturbed
// samples, penetration), the block carries its wording, from x = 22.25 on the baseline y = 3.5.
#include <algorithm>
#include <cmath>

#include "block_catalogue.h"

namespace vever::support {

namespace {

constexpr double kWide = 20;
constexpr double kHigh = 10;

void Draw_Box(BlockCanvas& canvas) { canvas.Rectangle({0, 0}, {kWide, kHigh}); }

// Rough advance of a text in units of its height: wide (CJK and full-width) characters take a
// whole height, the others a little over half.
double Estimated_Width(const std::string& text) {
  double width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    width += length >= 3 && lead != 0xE2 ? 1.0 : 0.6;
    i += length;
  }
  return width;
}

// The legend's columns are 60 wide by default, so a wording keeps within 37 units: long
// ones are written narrower.
void Write_Wording(BlockCanvas& canvas, const std::string& wording) {
  constexpr double height = 3.5, room = 37;
  const double natural = Estimated_Width(wording) * height;
  const double width_factor = std::min(0.8, room / natural);
  canvas.Text(wording, {22.25, 3.5}, {height, width_factor, 0});
}

BlockRecipe Cell(const std::string& name, std::function<void(BlockCanvas&)> symbol,
                 std::string wording = {}) {
  return {"tq", name, [symbol = std::move(symbol), wording = std::move(wording)](BlockCanvas& canvas) {
            Draw_Box(canvas);
            if (symbol) symbol(canvas);
            if (!wording.empty()) Write_Wording(canvas, wording);
          }};
}

// Parallel lines at 45 degrees across the box, `spacing` apart measured along x.
void Draw_Diagonals(BlockCanvas& canvas, double spacing) {
  for (double c = spacing - kHigh; c < kWide; c += spacing) {
    const double x0 = std::max(c, 0.0), x1 = std::min(c + kHigh, kWide);
    if (x1 - x0 > 0.2) canvas.Line({x0, x0 - c}, {x1, x1 - c});
  }
}

// The weathering limits use the linetypes of the profile's weathering lines.
const char* Weathering_Linetype(char code) {
  switch (code) {
    case '4':
      return "Qufhx";
    case '3':
      return "Qfhx";
    case '2':
    case '5':
      return "Rfhx";
    default:
      return "Wfhx";
  }
}

void Add_Weathering_Limits(BlockCatalogue& catalogue) {
  catalogue.push_back(Cell(
      "QF",
      [](BlockCanvas& c) {
        c.Styled_Line({1.5, 5}, {18.5, 5}, "Qfjx");
      },
      "第四系与基岩分界线"));
  const std::vector<std::pair<char, std::string>> limits = {{'5', "中风化下限"},
                                                            {'4', "全风化下限"},
                                                            {'3', "强风化下限"},
                                                            {'2', "弱风化下限"},
                                                            {'1', "微风化下限"}};
  for (const auto& [code, wording] : limits) {
    const std::string linetype = Weathering_Linetype(code);
    catalogue.push_back(Cell(
        std::string("FH") + code,
        [linetype](BlockCanvas& c) {
          c.Styled_Line({1.5, 5}, {18.5, 5}, linetype);
        },
        wording));
  }
}

// A permeability limit in the linetype the profile draws it with (Tsx2 ... Tsx5); class 1 has no
// lower limit and keeps a plain line.
void Draw_Permeability_Limit(BlockCanvas& canvas, int lugeon_class) {
  if (lugeon_class < 2) {
    canvas.Line({1.5, 5}, {18.5, 5});
    return;
  }
  canvas.Styled_Line({1.5, 5}, {18.5, 5}, "Tsx" + std::to_string(lugeon_class));
}

void Add_Permeability_Blocks(BlockCatalogue& catalogue) {
  const std::vector<std::string> limits = {"", "微透水下限", "弱透水下限", "中等透水下限", "强透水下限"};
  const std::vector<std::string> zones = {"q≤0.1Lu(极微透水层)", "0.1Lu＜q≤1Lu(微透水层)",
                                          "1Lu＜q≤10Lu(弱透水层)", "10Lu＜q≤100Lu(中等透水层)",
                                          "q>100Lu(强透水层)"};
  for (int lugeon_class = 1; lugeon_class <= 5; ++lugeon_class) {
    const std::string digit = std::to_string(lugeon_class);
    catalogue.push_back(Cell(
        "TSL" + digit, [lugeon_class](BlockCanvas& c) { Draw_Permeability_Limit(c, lugeon_class); },
        limits[lugeon_class - 1]));
    // The zone: the more permeable, the closer its hatch lines.
    const double spacing = 1.5 + (5 - lugeon_class) * 1.4;
    catalogue.push_back(Cell(
        "TSL1" + digit, [spacing](BlockCanvas& c) { Draw_Diagonals(c, spacing); }, zones[lugeon_class - 1]));
  }
}

void Add_Sample_Blocks(BlockCatalogue& catalogue) {
  // The sample number stands right-aligned at x = 5.5 (at the middle of x = 10 for water samples).
  catalogue.push_back(Cell(
      "QYYZY",
      [](BlockCanvas& c) {
        c.Disc({10, 5}, 1.6);
      },
      "原状样"));
  catalogue.push_back(Cell(
      "QYRDY",
      [](BlockCanvas& c) {
        c.Circle({10, 5}, 1.6);
      },
      "扰动样"));
  catalogue.push_back(Cell("QYA1", [](BlockCanvas& c) { c.Disc({10, 5}, 1.6); }));
  catalogue.push_back(Cell("QYB1", [](BlockCanvas& c) { c.Circle({10, 5}, 1.6); }));
  catalogue.push_back(Cell("QYE1", [](BlockCanvas& c) {
    c.Fill({{8.7, 3.7}, {11.3, 3.7}, {11.3, 6.3}, {8.7, 6.3}});
  }));
  catalogue.push_back(Cell("QYD1", [](BlockCanvas& c) {
    c.Circle({10, 7.3}, 1.5);
    c.Disc({10, 7.3}, 0.7);
  }));
}

// A small column: open at its top, 2 wide; the cone penetration hole ends in a cone.
void Draw_Hole_Type(BlockCanvas& canvas, int type) {
  if (type == 6) {
    canvas.Polyline({{9, 8.5}, {9, 3}, {10, 1.5}, {11, 3}, {11, 8.5}});
    return;
  }
  canvas.Polyline({{9, 8.5}, {9, 1.5}, {11, 1.5}, {11, 8.5}});
  if (type == 2) canvas.Fill({{9, 1.5}, {11, 1.5}, {11, 3.5}, {9, 3.5}});
}

void Add_Hole_Blocks(BlockCatalogue& catalogue) {
  catalogue.push_back(Cell(
      "ZK1", [](BlockCanvas& c) { Draw_Hole_Type(c, 1); }, "钻孔（土钻钻孔类型）"));
  catalogue.push_back(Cell(
      "ZK2", [](BlockCanvas& c) { Draw_Hole_Type(c, 2); }, "钻孔（机钻钻孔类型）"));
  catalogue.push_back(Cell(
      "ZK6", [](BlockCanvas& c) { Draw_Hole_Type(c, 6); }, "静力触探钻孔"));
  // Hole name left of the stroke, top elevation over depth right of it.
  catalogue.push_back(Cell("ZK", [](BlockCanvas& c) { c.Line({7.5, 5.2}, {16.5, 5.2}); }));
  catalogue.push_back(Cell("ZK_KSGC", {}));
}

void Add_Marker_Blocks(BlockCatalogue& catalogue) {
  // Level line with the triangle of the columns; elevation above it, observation date below.
  catalogue.push_back(Cell("DXSW", [](BlockCanvas& c) {
    c.Line({1, 5.4}, {19, 5.4});
    c.Fill({{3, 7.6}, {5, 7.6}, {4, 5.4}});
    for (int k = 0; k < 3; ++k) c.Line({2.5 + 0.5 * k, 4.6 - 0.8 * k}, {5.5 - 0.5 * k, 4.6 - 0.8 * k});
  }));
  catalogue.push_back(Cell(
      "BG",
      [](BlockCanvas& c) {
        c.Rectangle({14.4, 3.5}, {15.6, 6.5});
        c.Fill({{14.4, 3.5}, {15.6, 3.5}, {15.6, 5}, {14.4, 5}});
      },
      "标贯击数"));
  // The label stands on the bar, centred at x = 10, as on the profile.
  catalogue.push_back(Cell("XJPM", [](BlockCanvas& c) {
    c.Line({2.5, 4.5}, {17.5, 4.5});
    c.Line({10, 4.5}, {10, 1});
  }));
  catalogue.push_back(Cell("PMFX", [](BlockCanvas& c) {
    c.Line({2, 1.5}, {2, 7});
    c.Polyline({{2, 4}, {18, 4}, {16.5, 5.2}});
  }));
  catalogue.push_back(Cell("DCFJX", [](BlockCanvas& c) { c.Wide_Line({{1.5, 5}, {18.5, 5}}, 0.25); }));
  // The lines drawn between the holes; the legend writes their wording.
  catalogue.push_back(Cell("YXFJX", [](BlockCanvas& c) { c.Line({1.5, 5}, {18.5, 5}); }));
  catalogue.push_back(Cell("TCJX", [](BlockCanvas& c) { c.Styled_Line({1.5, 5}, {18.5, 5}, "Tcjx"); }));
  catalogue.push_back(Cell("DXSWX", [](BlockCanvas& c) {
    c.Styled_Line({1.5, 5}, {18.5, 5}, "Dxsw").color(5);
  }));
}

}  // namespace

void Add_Legend_Blocks(BlockCatalogue& catalogue) {
  // The stratum-code cell: inserted at ten times this size around the code the legend writes.
  catalogue.push_back({"tq", "tlk", [](BlockCanvas& c) { c.Rectangle({0, 0}, {2, 1}); }});
  Add_Weathering_Limits(catalogue);
  Add_Permeability_Blocks(catalogue);
  Add_Sample_Blocks(catalogue);
  Add_Hole_Blocks(catalogue);
  Add_Marker_Blocks(catalogue);
}

}  // namespace vever::support
