/*
 * Builds the list of block recipes by handing one catalogue to each group's Add function in turn.
 */
#include "block_catalogue.h"

namespace vever::support {

BlockCatalogue Build_Block_Catalogue() {
  BlockCatalogue catalogue;
  Add_Caption_Blocks(catalogue);
  Add_Point_Symbols(catalogue);
  Add_Legend_Blocks(catalogue);
  Add_Title_Blocks(catalogue);
  Add_Grid_Node_Blocks(catalogue);
  return catalogue;
}

}  // namespace vever::support
