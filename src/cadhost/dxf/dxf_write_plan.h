#pragma once
// What a DXF write settles before its first tag: every table complete, with a plain entry for each
// name the entities use but the drawing's tables lack; the blocks to write; and a handle for every
// object of the file that is not an entity.
#include <cstdint>
#include <string>
#include <vector>

#include "cadhost/dxf/dxf_handles.h"
#include "cadhost/model/drawing.h"

namespace vever::cadhost {

// The objects every file holds, whatever the drawing.
struct DxfFixedHandles {
  std::uint64_t vport_table = 0, ltype_table = 0, layer_table = 0, style_table = 0, view_table = 0,
                ucs_table = 0, appid_table = 0, dimstyle_table = 0, block_record_table = 0;
  std::uint64_t vport_active = 0, appid_acad = 0, dimstyle_standard = 0;
  std::uint64_t model_record = 0, paper_record = 0, model_begin = 0, model_end = 0, paper_begin = 0,
                paper_end = 0;
  std::uint64_t root_dictionary = 0, group_dictionary = 0, layout_dictionary = 0, model_layout = 0,
                paper_layout = 0;
};

struct DxfBlockOut {
  std::string name;
  Point base;
  const EntityList* entities = nullptr;  // nullptr for a block only referenced
  std::size_t first_index = 0;           // of its entities in For_Each_Entity order
  std::uint64_t record = 0, begin = 0, end = 0;
};

struct DxfWritePlan {
  std::vector<Layer> layers;
  std::vector<Linetype> linetypes;
  std::vector<TextStyle> styles;
  std::vector<DxfBlockOut> blocks;  // without the layout blocks, which every file has
  std::vector<std::uint64_t> layer_handles, linetype_handles, style_handles;
  DxfFixedHandles fixed;
  std::uint64_t seed = 0;  // $HANDSEED
};

// The plan for the drawing; its handles come from `handles`, which the entities' handles are
// already in.
DxfWritePlan Plan_Dxf_Write(const Drawing& drawing, HandlePlan& handles);

}  // namespace vever::cadhost
