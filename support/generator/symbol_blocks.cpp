// The captions beside the elevation rulers and the point symbols of the borehole columns and
// reservoir levels.
#include "block_catalogue.h"

namespace vever::support {

namespace {

// Written top to bottom, one character under the other, as axis captions of Chinese drawings
// are; the base point is the middle of the whole caption. "(m)" stays one upright group.
void Draw_Vertical_Caption(BlockCanvas& canvas, const std::vector<std::string>& characters) {
  constexpr double pitch = 4.5;
  const double rows = static_cast<double>(characters.size()) + 1;
  double y = (rows - 1) * pitch / 2;
  for (const auto& character : characters) {
    canvas.Text(character, {0, y}, {3.5, 1.0, 4});
    y -= pitch;
  }
  canvas.Text("(m)", {0, y}, {2.5, 0.8, 4});
}

// Sample symbols sit on the hole's axis in a column 4 units wide.
void Draw_Undisturbed_Sample(BlockCanvas& canvas) { canvas.Disc({0, 0}, 1.1); }

void Draw_Disturbed_Sample(BlockCanvas& canvas) { canvas.Circle({0, 0}, 1.1); }

void Draw_Water_Sample(BlockCanvas& canvas) {
  canvas.Circle({0, 0}, 1.2);
  canvas.Disc({0, 0}, 0.55);
}

void Draw_Rock_Sample(BlockCanvas& canvas) {
  canvas.Fill({{-0.9, -0.9}, {0.9, -0.9}, {0.9, 0.9}, {-0.9, 0.9}});
}

// Standard penetration: a sampler tube with its driven lower half filled; it stands between
// the blow count (ending 1 unit to the left) and the column (2 units to the right), 3 units
// high like the count.
void Draw_Penetration_Symbol(BlockCanvas& canvas) {
  canvas.Rectangle({-0.6, 0}, {0.6, 3});
  canvas.Fill({{-0.6, 0}, {0.6, 0}, {0.6, 1.5}, {-0.6, 1.5}});
}

// The water-level triangle, point down on the level line. Inserted 6 wide and 10 high, so
// this unit drawing becomes a triangle 4.2 wide and 3 high with two short water lines under it.
void Draw_Water_Level_Symbol(BlockCanvas& canvas) {
  canvas.Polyline({{0, 0}, {0.35, 0.3}, {-0.35, 0.3}}, true);
  canvas.Line({-0.25, -0.1}, {0.25, -0.1});
  canvas.Line({-0.12, -0.2}, {0.12, -0.2});
}

}  // namespace

void Add_Caption_Blocks(BlockCatalogue& catalogue) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> captions = {
      {"KR_GC_G", {"高", "程"}},
      {"KR_GC_W", {"吴", "淞", "高", "程"}},
      {"KR_GC_Z", {"珠", "基", "高", "程"}},
      {"KR_GC_H", {"黄", "海", "高", "程"}},
  };
  for (const auto& caption : captions) {
    const std::vector<std::string> characters = caption.second;
    catalogue.push_back({"tq", caption.first,
                         [characters](BlockCanvas& canvas) { Draw_Vertical_Caption(canvas, characters); }});
  }
}

void Add_Point_Symbols(BlockCatalogue& catalogue) {
  // Kind 1 and A share QYA2, kind 2 and B share QYB2; D is the water sample, E a rock sample.
  catalogue.push_back({"tq", "QYA2", Draw_Undisturbed_Sample});
  catalogue.push_back({"tq", "QYB2", Draw_Disturbed_Sample});
  catalogue.push_back({"tq", "QYD2", Draw_Water_Sample});
  catalogue.push_back({"tq", "QYE2", Draw_Rock_Sample});
  catalogue.push_back({"tq", "KR_BG_1", Draw_Penetration_Symbol});
  catalogue.push_back({"block", "sw", Draw_Water_Level_Symbol});
}

}  // namespace vever::support
