#pragma once
// What a readable column is, measured in the model: the texts beside it do not overlap, and no
// piece of a profile line passes through it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cadhost/model/drawing.h"
#include "draw/column_placement.h"
#include "draw/entity_boxes.h"

namespace vever::testing {

// The texts whose box touches a column's neighbourhood, each named with its box.
struct PlacedText {
  std::string text;
  draw::Box box;
};

inline std::vector<PlacedText> Texts_Beside(const cadhost::Drawing& drawing, const draw::ColumnBand& column) {
  const draw::Box reach{column.box.left - 6, column.box.bottom - 3, column.box.right + 6, column.box.top + 3};
  std::vector<PlacedText> found;
  for (const cadhost::Entity& entity : drawing.model_space) {
    const auto* text = std::get_if<cadhost::Text>(&entity);
    if (!text || text->text.empty()) continue;
    const draw::Box box = draw::Text_Box(*text);
    if (box.Overlaps(reach)) found.push_back({text->text, box});
  }
  return found;
}

// "a" and "b" for every two texts beside the column whose boxes overlap.
inline std::vector<std::string> Overlapping_Texts(const cadhost::Drawing& drawing,
                                                  const draw::ColumnBand& column) {
  const std::vector<PlacedText> texts = Texts_Beside(drawing, column);
  std::vector<std::string> pairs;
  for (size_t i = 0; i < texts.size(); ++i) {
    for (size_t j = i + 1; j < texts.size(); ++j) {
      if (texts[i].box.Overlaps(texts[j].box)) pairs.push_back(texts[i].text + " / " + texts[j].text);
    }
  }
  return pairs;
}

inline bool On_Path(cadhost::Point p, const std::vector<cadhost::Point>& path) {
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const cadhost::Point a = path[i], b = path[i + 1];
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const bool between = std::min(a.x, b.x) - 1e-6 <= p.x && p.x <= std::max(a.x, b.x) + 1e-6 &&
                         std::min(a.y, b.y) - 1e-6 <= p.y && p.y <= std::max(a.y, b.y) + 1e-6;
    if (between && length > 0 && std::abs(cross) / length < 1e-6) return true;
  }
  return false;
}

// How many drawn pieces of the line `path` (its mapped points) run through one of the columns.
inline int Pieces_Through_Columns(const cadhost::Drawing& drawing, const std::vector<cadhost::Point>& path,
                                  const std::vector<draw::ColumnBand>& columns) {
  int through = 0;
  for (const cadhost::Entity& entity : drawing.model_space) {
    const auto* line = std::get_if<cadhost::LwPolyline>(&entity);
    if (!line || line->vertices.size() < 2) continue;
    bool piece = true;
    for (const cadhost::Vertex& v : line->vertices) piece = piece && On_Path(v.p, path);
    if (!piece) continue;
    bool inside = false;
    for (size_t i = 0; i + 1 < line->vertices.size(); ++i) {
      const cadhost::Point a = line->vertices[i].p, b = line->vertices[i + 1].p;
      for (int k = 0; k <= 50; ++k) {
        const cadhost::Point p{a.x + (b.x - a.x) * k / 50, a.y + (b.y - a.y) * k / 50};
        for (const draw::ColumnBand& column : columns) {
          const draw::Box& c = column.box;
          inside = inside || (c.left < p.x && p.x < c.right && c.bottom < p.y && p.y < c.top);
        }
      }
    }
    through += inside ? 1 : 0;
  }
  return through;
}

}  // namespace vever::testing
