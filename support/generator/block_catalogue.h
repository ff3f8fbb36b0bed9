#pragma once
// Every block drawing of the support library: where it goes and how it is drawn.
#include <functional>
#include <string>
#include <vector>

#include "block_canvas.h"

namespace vever::support {

struct BlockRecipe {
  std::string folder;  // "tq" (the folder of "tqpath") or "block"
  std::string name;    // file name without ".dxf"
  std::function<void(BlockCanvas&)> draw;
};

using BlockCatalogue = std::vector<BlockRecipe>;

void Add_Caption_Blocks(BlockCatalogue& catalogue);
void Add_Point_Symbols(BlockCatalogue& catalogue);
void Add_Legend_Blocks(BlockCatalogue& catalogue);
void Add_Title_Blocks(BlockCatalogue& catalogue);
void Add_Grid_Node_Blocks(BlockCatalogue& catalogue);

BlockCatalogue Build_Block_Catalogue();

}  // namespace vever::support
