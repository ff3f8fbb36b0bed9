// The node symbols of the coordinate grid, inserted at 5 x (scale / 10000): one unit is 0.5 mm
// of the map whatever its scale. The frames stand 60 map units (12 units here) apart, so the
// ticks of the frame nodes reach the outer frame; inner nodes get a cross 1 cm across.
#include "block_catalogue.h"

namespace vever::support {

namespace {

constexpr double kToOuterFrame = 12;
constexpr double kInwardTick = 5;
constexpr double kCrossArm = 10;

struct NodeTicks {
  int x_side;  // -1 left edge, 1 right edge, 0 neither
  int y_side;  // -1 bottom edge, 1 top edge, 0 neither
};

void Draw_Node(BlockCanvas& canvas, NodeTicks node) {
  if (node.x_side == 0 && node.y_side == 0) {
    canvas.Line({-kCrossArm, 0}, {kCrossArm, 0});
    canvas.Line({0, -kCrossArm}, {0, kCrossArm});
    return;
  }
  // Out to the outer frame on the node's own sides, a short tick into the map on the others.
  if (node.x_side != 0) {
    canvas.Line({0, 0}, {node.x_side * kToOuterFrame, 0});
    if (node.y_side == 0) canvas.Line({0, 0}, {-node.x_side * kInwardTick, 0});
  }
  if (node.y_side != 0) {
    canvas.Line({0, 0}, {0, node.y_side * kToOuterFrame});
    if (node.x_side == 0) canvas.Line({0, 0}, {0, -node.y_side * kInwardTick});
  }
}

}  // namespace

void Add_Grid_Node_Blocks(BlockCatalogue& catalogue) {
  const NodeTicks nodes[9] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {0, 0}};
  for (int i = 0; i < 9; ++i) {
    const NodeTicks node = nodes[i];
    catalogue.push_back(
        {"tq", "PMTK10-" + std::to_string(i + 1), [node](BlockCanvas& c) { Draw_Node(c, node); }});
  }
}

}  // namespace vever::support
