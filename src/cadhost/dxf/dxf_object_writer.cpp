/*
 * Writes a fixed skeleton of dictionaries and layouts that takes nothing from the drawing but its
 * reserved handles. The objects refer to each other by handle: the root names the two
 * dictionaries, the layout dictionary names both layouts, and each layout points back to its
 * dictionary and on to its block record. The same handles must therefore be the ones used for the
 * block records elsewhere in the output.
 */
#include "cadhost/dxf/dxf_object_writer.h"

#include <utility>

namespace vever::cadhost {

namespace {

// Leaves the record open: the caller adds entries as pairs of 3 (name) and 350 (handle) right
// after it, and the next code 0 tag ends it.
void Write_Dictionary(DxfTagWriter& tags, std::uint64_t handle, std::uint64_t owner) {
  tags.Raw(0, "DICTIONARY");
  tags.Handle(5, handle);
  tags.Handle(330, owner);
  tags.Raw(100, "AcDbDictionary");
  tags.Int(281, 1);
}

void Write_Layout(DxfTagWriter& tags, std::uint64_t handle, std::uint64_t dictionary, const char* name,
                  int tab, std::uint64_t record) {
  tags.Raw(0, "LAYOUT");
  tags.Handle(5, handle);
  tags.Handle(330, dictionary);
  tags.Raw(100, "AcDbPlotSettings");
  tags.Raw(1, "");
  tags.Raw(2, "none_device");
  tags.Raw(4, "ISO_A3_(420.00_x_297.00_MM)");
  tags.Raw(6, "");
  // Only the first pair spells out its type; the others take it over, so codes stay int and values
  // double.
  for (auto [code, value] : {std::pair{40, 7.5},
                             {41, 20.0},
                             {42, 7.5},
                             {43, 20.0},
                             {44, 420.0},
                             {45, 297.0},
                             {46, 0.0},
                             {47, 0.0},
                             {48, 0.0},
                             {49, 0.0},
                             {140, 0.0},
                             {141, 0.0},
                             {142, 1.0},
                             {143, 1.0}}) {
    tags.Real(code, value);
  }
  tags.Int(70, tab == 0 ? 1024 : 0);
  tags.Int(72, 1);
  tags.Int(73, 1);
  tags.Int(74, 5);
  tags.Raw(7, "");
  tags.Int(75, 16);
  tags.Int(76, 0);
  tags.Int(77, 2);
  tags.Int(78, 300);
  tags.Real(147, 1.0);
  tags.Real(148, 0.0);
  tags.Real(149, 0.0);
  // The subclass marker starts a new meaning for codes already used above: 1, 70 and 76 now belong
  // to the layout, not to its plot settings.
  tags.Raw(100, "AcDbLayout");
  tags.Raw(1, name);
  tags.Int(70, 1);
  tags.Int(71, tab);
  tags.Xy(10, {0, 0});
  tags.Xy(11, {420, 297});
  tags.Xyz(12, {0, 0});
  // Minimum above maximum marks the extents as empty, so the first real point replaces both.
  tags.Xyz(14, {1e20, 1e20});
  tags.Xyz(15, {-1e20, -1e20});
  tags.Real(146, 0);
  tags.Xyz(13, {0, 0});
  tags.Xyz(16, {1, 0});
  tags.Xyz(17, {0, 1});
  tags.Int(76, 1);
  // The second 330 of the record: the first names the owning dictionary, this one the block record
  // whose content the layout shows.
  tags.Handle(330, record);
}

}  // namespace

void Write_Dxf_Objects(DxfTagWriter& tags, const DxfFixedHandles& fixed) {
  tags.Raw(0, "SECTION");
  tags.Raw(2, "OBJECTS");
  Write_Dictionary(tags, fixed.root_dictionary, 0);
  tags.Raw(3, "ACAD_GROUP");
  tags.Handle(350, fixed.group_dictionary);
  tags.Raw(3, "ACAD_LAYOUT");
  tags.Handle(350, fixed.layout_dictionary);
  Write_Dictionary(tags, fixed.group_dictionary, fixed.root_dictionary);
  Write_Dictionary(tags, fixed.layout_dictionary, fixed.root_dictionary);
  tags.Raw(3, "Model");
  tags.Handle(350, fixed.model_layout);
  tags.Raw(3, "Layout1");
  tags.Handle(350, fixed.paper_layout);
  Write_Layout(tags, fixed.model_layout, fixed.layout_dictionary, "Model", 0, fixed.model_record);
  Write_Layout(tags, fixed.paper_layout, fixed.layout_dictionary, "Layout1", 1, fixed.paper_record);
  tags.Raw(0, "ENDSEC");
}

}  // namespace vever::cadhost
