#pragma once
// Keeps a drawn profile readable at its borehole columns: the texts beside a column are moved
// apart along it, each as close to its depth as the others allow, with a leader back to the depth
// when one moved further than its height; the profile lines (terrain, weathering, excavation) are
// broken where they cross a column, its strips and its texts. Only the drawn entities change; the
// data files are never touched.
#include <vector>

#include "cadhost/automation/automation.h"
#include "context/context.h"
#include "draw/entity_boxes.h"

namespace vever::draw {

// The check box that turns the pass on.
inline constexpr const char* kPlaceColumnTextsBox = "chk_pb(0)";

// The room a column takes on the drawing: its own width and the strips drawn beside it.
struct ColumnBand {
  double axis = 0;
  Box box;
};

// The columns of the loaded holes that can be placed, each as wide as the column and the
// full-height strips and bands the drawing holds beside it.
std::vector<ColumnBand> Find_Column_Bands(const context::Context& ctx, const cadhost::Drawing& drawing);

// Moves the model-space texts beside each column apart; returns the boxes the texts take after.
std::vector<Box> Place_Column_Texts(cadhost::Document& doc, const std::vector<ColumnBand>& columns);

// Splits the polylines of the profile's point files where they pass through one of the boxes.
void Break_Profile_Lines(const context::Context& ctx, cadhost::Document& doc, const std::vector<Box>& boxes);

// The whole pass on the active drawing when the check box is set; nothing otherwise.
void Tidy_Columns(context::Context& ctx);

}  // namespace vever::draw
