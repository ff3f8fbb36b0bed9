#pragma once
// Guarded entity helpers of the drawing commands. The entity is added in one step and each property
// in a step of its own, so a property the host refuses (a missing layer, say) loses only that
// property and the entity stays, as the CAD program behaves for a routine that goes on after a
// failing statement.
#include <optional>
#include <string>
#include <vector>

#include "cadhost/automation/automation.h"
#include "context/context.h"

namespace vever::draw {

struct SegmentWidth {
  int segment = 0;
  double start_width = 0;
  double end_width = 0;
};

struct PolylineLook {
  std::vector<SegmentWidth> widths;
  std::optional<int> color;
  std::string layer;     // empty: the active layer
  std::string linetype;  // empty: as added
  std::optional<double> linetype_scale;
  // A colour fill: sent to the back, beneath hatches, texts and symbols (see Settle_Draw_Order).
  bool beneath = false;
};

struct TextLook {
  std::string layer;  // empty: the active layer
  std::optional<double> width_factor;
  std::optional<int> alignment;  // HorizontalAlignment; the alignment point is the insertion point
  std::optional<double> rotation;
  std::optional<double> oblique;
};

struct HatchLook {
  std::string pattern;
  std::optional<int> color;
  std::string layer;
  // An area hatch: sent to the back like a colour fill, beneath the lines and texts drawn over it.
  bool beneath = false;
};

std::optional<cadhost::PolylineObject> Add_Polyline(context::Context& ctx, const char* step,
                                                    const std::vector<cadhost::Point>& points,
                                                    const PolylineLook& look = {},
                                                    const std::string& file = {});

std::optional<cadhost::TextObject> Add_Text(context::Context& ctx, const char* step, const std::string& text,
                                            cadhost::Point at, double height, const TextLook& look = {},
                                            const std::string& file = {});

void Insert_Block(context::Context& ctx, const char* step, cadhost::Point at, const std::string& block_path,
                  const std::string& file = {});

// AddHatch(0, pattern, true), PatternScale 10, the boundary alone as the outer loop, colour and
// layer, then Evaluate and Update.
void Add_Pattern_Hatch(context::Context& ctx, const char* step, const cadhost::PolylineObject& boundary,
                       const HatchLook& look, const std::string& file = {});

// Moves the fills sent to the back beneath everything else in the drawing; every command that draws
// fills calls it when it is done.
void Settle_Draw_Order(context::Context& ctx);

}  // namespace vever::draw
